// The listing as the translator reads it: each line prepared before translation, and the
// name of the program file made from the typed listing name.
#pragma once

#include <string>

namespace lumo {

// A listing line as the code-page-437 bytes the steps are made of. A line written as UTF-8
// text (where the diamond, the arrows, divide and root are multi-byte characters) becomes the
// bytes of its characters; any other line stays as read: a card's bytes, which are no valid
// UTF-8 wherever a step holds divide (246) or root (251), or UTF-8 text with a character
// that has no byte. Applied to a prepared line: the quote and the blanks are the same bytes
// in both, and a comment's characters then cannot keep the step from its bytes.
std::string listing_line_bytes(const std::string& line);

// Drops the byte-order mark that some editors put at the start of a UTF-8 file, from the
// first line of a listing; it is no part of the first step.
void drop_utf8_mark(std::string& first_line);

// A "#" line becomes "REM " + the line; any other line loses its text from its first "'" on
// (a line that begins with "'" is kept whole), then its trailing blanks. Leading blanks stay.
std::string prepare_listing_line(const std::string& line);

// The typed name cut before its first "." (unless that is the first character) + ".BAS".
std::string output_name(const std::string& typed);

}  // namespace lumo
