// The listing as the translator reads it: each line prepared before translation, and the
// name of the program file made from the typed listing name.
#pragma once

#include <string>

namespace lumo {

// A "#" line becomes "REM " + the line; any other line loses its text from its first "'" on
// (a line that begins with "'" is kept whole), then its trailing blanks. Leading blanks stay.
std::string prepare_listing_line(const std::string& line);

// The typed name cut before its first "." (unless that is the first character) + ".BAS".
std::string output_name(const std::string& typed);

}  // namespace lumo
