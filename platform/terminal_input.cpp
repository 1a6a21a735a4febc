/*
 * Turns ncurses key codes and mouse event masks into PC key strings and button bits. Function
 * codes go through a table, while character codes are converted directly. A mouse mask is first
 * reduced to pressed and released bits, which are then applied to the driver. No state is kept
 * here between calls.
 */
#include "platform/terminal_input.hpp"

#define NCURSES_WIDECHAR 1
// Must precede curses.h, which otherwise defines macros such as move and clear that would clash
// with C++ names.
#define NCURSES_NOMACROS 1
#include <ncursesw/curses.h>

#include <array>
#include <utility>

#include "platform/cp437.hpp"

namespace lumo {
namespace {

constexpr std::array<std::pair<int, int>, 16> scan_of_key = {{
    {KEY_UP, scan_up},
    {KEY_DOWN, scan_down},
    {KEY_LEFT, scan_left},
    {KEY_RIGHT, scan_right},
    {KEY_END, scan_end},
    {KEY_LL, scan_end},
    {KEY_IC, scan_ins},
    {KEY_DC, scan_del},
    {KEY_HOME, scan_home},
    {KEY_PPAGE, scan_page_up},
    {KEY_NPAGE, scan_page_down},
    {KEY_A1, scan_home},
    {KEY_C1, scan_end},
    {KEY_A3, scan_page_up},
    {KEY_C3, scan_page_down},
    {KEY_SELECT, scan_end},  // some terminals send End as Select
}};

std::string function_key(int code) {
    if (code == KEY_BACKSPACE) return "\b";
    if (code == KEY_ENTER) return "\r";
    for (auto [key, scan] : scan_of_key)
        if (key == code) return two_byte_key(scan);
    // Relies on consecutive codes on both sides: F5 gives 59 + 4 = 63.
    if (code >= KEY_F(1) && code <= KEY_F(10)) return two_byte_key(scan_f1 + code - KEY_F(1));
    return "";
}

}  // namespace

std::string dos_key(bool function, int code) {
    if (function) return function_key(code);
    // Enter arrives as either code, depending on the terminal's input mode.
    if (code == '\n' || code == '\r') return "\r";
    if (code == 127 || code == 8) return "\b";
    if (code >= 0 && code < 0x80) return std::string(1, static_cast<char>(code));
    auto byte = cp437_from_code_point(static_cast<char32_t>(code));
    if (!byte) return "";
    return std::string(1, static_cast<char>(*byte));
}

MouseReport mouse_report(unsigned long bstate) {
    mmask_t s = static_cast<mmask_t>(bstate);
    MouseReport r;
    // A click is one event for both press and release, so it sets the bit in both fields.
    if (s & (BUTTON1_PRESSED | BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED)) r.pressed |= mouse_left;
    if (s & (BUTTON3_PRESSED | BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED)) r.pressed |= mouse_right;
    if (s & (BUTTON1_RELEASED | BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED)) r.released |= mouse_left;
    if (s & (BUTTON3_RELEASED | BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED))
        r.released |= mouse_right;
    return r;
}

void apply_mouse_report(MouseDriver& mouse, const MouseReport& report, const Layout& layout, int y,
                        int x) {
    // Without a fitting layout the pointer stays put, but the buttons still count.
    if (layout.fits) {
        CellPos at = screen_cell_at(layout, y, x);
        mouse.move_to_cell(at.row, at.col);
    }
    // Press before release: a click that arrives whole is latched by the driver.
    if (report.pressed) mouse.press(report.pressed);
    if (report.released) mouse.release(report.released);
}

}  // namespace lumo
