// The settings file lumo.inf and the PC-side services of the command panel: the memory
// screen, the help pages, the card index and print files in the text editor, and clearing
// the print files. Each colours its command-panel entry while it runs and gives it back.
#pragma once

#include <functional>
#include <string>

#include "core/machine.hpp"

namespace lumo {

// Reads lumo.inf: the decimal setting and the three switch texts (missing lines keep the
// defaults 2, "OFF", "OFF", "UNLOCK"; a setting outside 0 to 15 is brought to the nearest
// end). Recomputes nothing: the caller recomputes the capacity.
void read_settings(Machine& m, const std::string& file = "lumo.inf");
// Writes lumo.inf; false (with errno set) when it could not be written.
bool save_settings(Machine& m, const std::string& file = "lumo.inf");

// The number at the start of a text, as lumo.inf and the card number field are read: blanks
// ignored, an optional sign, digits and one point, ending at the first character that cannot
// belong to it; rounded to the nearest whole number, a half to the even neighbour; 0 when
// there is no number. Saturates at plus or minus 999999999.
long whole_number_of(const std::string& text);

// Loads the picture of an auxiliary screen; a machine_fault naming the screen when it cannot.
void load_aux_picture(Machine& m, const std::string& file);
// Gives the screen saved by save_screen back when a fault, a signal or the end of a script
// leaves an auxiliary screen or the card dialog; a second failure on the way is dropped, so
// that the first one goes on.
void restore_screen_after_fault(Machine& m);
// Saves the screen, runs `body` over it and gives the screen back however body ends: shown
// again after a normal end, given back by restore_screen_after_fault before a fault goes on.
void with_saved_screen(Machine& m, const std::function<void()>& body);

void show_memory_screen(Machine& m);  // "@"
void show_help(Machine& m);           // "\"
void edit_card_index(Machine& m);     // "#"
void view_print_files(Machine& m);    // "$"
void clear_print_files(Machine& m);   // "£"

}  // namespace lumo
