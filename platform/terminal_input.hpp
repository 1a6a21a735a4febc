// Terminal input as the DOS programs saw it: keys become the characters and two-byte keys of
// the PC keyboard, mouse reports move the mouse driver's pointer and buttons. Pure functions
// over the codes ncursesw gives; no terminal is needed to call them.
#pragma once

#include <string>

#include "platform/mouse_driver.hpp"
#include "platform/terminal_frame.hpp"

namespace lumo {

// Scan codes of further two-byte keys, which the programs answer with a beep.
inline constexpr int scan_home = 71;
inline constexpr int scan_page_up = 73;
inline constexpr int scan_page_down = 81;
inline constexpr int scan_f1 = 59;  // F1 to F10 are 59 to 68

// The PC key for one code of wget_wch: function_key when it returned KEY_CODE_YES.
// Enter gives "\r", Backspace "\b", Esc "\x1b", the cursor keys "\0" + scan code, a Unicode
// character its code-page-437 byte; a key with no PC counterpart gives "".
std::string dos_key(bool function_key, int code);

// What one ncurses mouse event says about the buttons.
struct MouseReport {
    int pressed = 0;   // mouse_left / mouse_right bits that went down
    int released = 0;  // bits that came up
    bool operator==(const MouseReport&) const = default;
};
MouseReport mouse_report(unsigned long bstate);

// Moves the pointer to the cell under terminal cell (y, x) and applies the buttons. A drag
// reports no buttons, so the held state comes only from presses and releases.
void apply_mouse_report(MouseDriver& mouse, const MouseReport& report, const Layout& layout, int y,
                        int x);

}  // namespace lumo
