// The files of the process itself: its standard files and how many it may have open.
//
//   int closed = reserve_standard_files();         // first thing in main
//   if (closed & standard_input_closed) { say so; exit }
//   if (std::string s = open_files_shortage(16); !s.empty()) { say s; exit 1; }
#pragma once

#include <string>

namespace lumo {

inline constexpr int standard_input_closed = 1, standard_output_closed = 2,
                     standard_error_closed = 4;

// Opens /dev/null on each standard file the caller closed (lumokeys <&-), so that no file the
// program opens later takes its number: a state line or a message would be written into a
// card or lumo.prn. Standard output is opened for reading only, so that writing to it fails
// as it would have. Which were closed, as the bits above.
int reserve_standard_files();

// "" when `needed` files can be open at once, the soft limit raised towards the hard one if
// that is what it takes; otherwise the reason, naming the limit ("only 6 files may be open at
// once (ulimit -n 6): the calculator needs 16").
std::string open_files_shortage(int needed);

}  // namespace lumo
