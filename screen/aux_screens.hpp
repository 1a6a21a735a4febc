// The settings file lumo.inf and the PC-side services of the command panel: the memory
// screen, the help pages, the card index and print files in the text editor, and clearing
// the print files. Each colours its command-panel entry while it runs and gives it back.
#pragma once

#include <string>

#include "core/machine.hpp"

namespace lumo {

// Reads lumo.inf: the decimal setting and the three switch texts (missing lines keep the
// defaults 2, "OFF", "OFF", "UNLOCK"; a setting outside 0 to 15 is brought to the nearest
// end). Recomputes nothing: the caller recomputes the capacity.
void read_settings(Machine& m, const std::string& file = "lumo.inf");
// Writes lumo.inf; false (with errno set) when it could not be written.
bool save_settings(Machine& m, const std::string& file = "lumo.inf");

void show_memory_screen(Machine& m);  // "@"
void show_help(Machine& m);           // "\"
void edit_card_index(Machine& m);     // "#"
void view_print_files(Machine& m);    // "$"
void clear_print_files(Machine& m);   // "£"

}  // namespace lumo
