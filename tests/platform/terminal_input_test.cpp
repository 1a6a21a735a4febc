// Terminal keys and mouse reports as the DOS programs saw them.
#include <gtest/gtest.h>

// Checks how curses input becomes what a DOS program expects. dos_key turns a character or curses
// key code into PC key bytes, and mouse_report turns a curses button state into buttons pressed
// and released. apply_mouse_report then feeds such reports, with a screen layout and a terminal
// position, into a MouseDriver, which the tests query through its interrupt call or directly. The
// defines have to come before curses.h, which reads them when it is included.
#define NCURSES_WIDECHAR 1
// Keeps curses.h from defining function-like macros whose short names would clash with C++ code.
#define NCURSES_NOMACROS 1
#include <ncursesw/curses.h>

#include "platform/terminal_input.hpp"

namespace lumo {
namespace {

struct KeyCase {
    const char* name;
    // Tells a curses KEY_ code from a plain character, since both arrive as a bare number.
    bool function;
    int code;
    // A std::string, because a two-byte key starts with a zero byte that would end a C string.
    // Empty means that the PC has no such key.
    std::string key;
};

const KeyCase key_cases[] = {
    {"digit", false, '7', "7"},
    {"letter keeps its case", false, 'd', "d"},
    {"Enter as CR", false, '\r', "\r"},
    {"Enter as LF", false, '\n', "\r"},
    {"Enter on the keypad", true, KEY_ENTER, "\r"},
    {"Backspace as DEL", false, 127, "\b"},
    {"Backspace as BS", false, 8, "\b"},
    {"Backspace key", true, KEY_BACKSPACE, "\b"},
    {"Esc", false, 27, "\x1b"},
    {"Tab", false, 9, "\t"},
    {"up", true, KEY_UP, two_byte_key(scan_up)},
    {"down", true, KEY_DOWN, two_byte_key(scan_down)},
    {"left", true, KEY_LEFT, two_byte_key(scan_left)},
    {"right", true, KEY_RIGHT, two_byte_key(scan_right)},
    {"End", true, KEY_END, two_byte_key(scan_end)},
    {"Ins", true, KEY_IC, two_byte_key(scan_ins)},
    {"Del", true, KEY_DC, two_byte_key(scan_del)},
    {"Home", true, KEY_HOME, two_byte_key(71)},
    {"F1", true, KEY_F(1), two_byte_key(59)},
    {"F10", true, KEY_F(10), two_byte_key(68)},
    {"pound sign", false, 0xA3, "\x9C"},
    {"divide sign", false, 0xF7, "\xF6"},
    {"character with no PC byte", false, 0x20AC, ""},
    {"key with no PC counterpart", true, KEY_F(20), ""},
};

TEST(TerminalInput, KeysAsThePcKeyboardGaveThem) {
    for (const auto& c : key_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dos_key(c.function, c.code), c.key);
    }
}

struct ReportCase {
    const char* name;
    unsigned long bstate;
    // Buttons pressed come first, buttons released second; a whole click has the same button in
    // both.
    MouseReport report;
};

const ReportCase report_cases[] = {
    {"left press", BUTTON1_PRESSED, {mouse_left, 0}},
    {"left release", BUTTON1_RELEASED, {0, mouse_left}},
    {"right press", BUTTON3_PRESSED, {mouse_right, 0}},
    {"right release", BUTTON3_RELEASED, {0, mouse_right}},
    {"middle button is no PC button", BUTTON2_PRESSED, {0, 0}},
    {"motion only", REPORT_MOUSE_POSITION, {0, 0}},
    {"a click reported whole", BUTTON1_CLICKED, {mouse_left, mouse_left}},
};

TEST(TerminalInput, MouseReports) {
    for (const auto& c : report_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mouse_report(c.bstate), c.report);
    }
}

struct Step {
    MouseReport report;
    // Terminal cells counted from 0, while the expected row and col below count from 1.
    int y, x;
};

struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    int row, col, status_bx;
};

// A press already released must still show in the next status call, or a quick click would be
// lost. In the last row the right button is held and the left one was clicked, so the status is 3,
// both together.
const SequenceCase sequence_cases[] = {
    {"press held", {{{mouse_left, 0}, 4, 9}}, 5, 10, mouse_left},
    {"press and release before the sample is seen",
     {{{mouse_left, 0}, 4, 9}, {{0, mouse_left}, 4, 9}},
     5,
     10,
     mouse_left},
    {"drag keeps the button", {{{mouse_left, 0}, 0, 0}, {{0, 0}, 7, 7}}, 8, 8, mouse_left},
    {"motion alone", {{{0, 0}, 24, 79}}, 25, 80, 0},
    {"right held while left clicks",
     {{{mouse_right, 0}, 1, 1}, {{mouse_left, 0}, 1, 1}, {{0, mouse_left}, 1, 1}},
     2,
     2,
     3},
};

TEST(TerminalInput, ReportsDriveTheMouseDriver) {
    for (const auto& c : sequence_cases) {
        SCOPED_TRACE(c.name);
        MouseDriver m;
        for (const auto& s : c.steps) apply_mouse_report(m, s.report, Layout{true, 0, 0}, s.y, s.x);
        // Function 3 of the DOS mouse interrupt asks for position and buttons. Positions come back
        // in pixels, 8 to a cell, so row 5 is dx 32 and 32 / 8 + 1 gives 5 again.
        int ax = 3, bx = 0, cx = 0, dx = 0;
        m.call(ax, bx, cx, dx);
        EXPECT_EQ(dx / 8 + 1, c.row);
        EXPECT_EQ(cx / 8 + 1, c.col);
        EXPECT_EQ(bx, c.status_bx);
    }
}

TEST(TerminalInput, PositionIsRelativeToTheCentredScreen) {
    MouseDriver m;
    // The screen starts at terminal row 2, column 5, so 6 - 2 + 1 gives row 5 and 14 - 5 + 1 gives
    // column 10.
    apply_mouse_report(m, {}, Layout{true, 2, 5}, 6, 14);
    EXPECT_EQ(m.row(), 5);
    EXPECT_EQ(m.col(), 10);
}

TEST(TerminalInput, TooSmallTerminalKeepsThePointerButNotTheButtons) {
    MouseDriver m;
    m.move_to_cell(3, 3);
    // False marks a terminal too small for the screen: the position 10, 10 is dropped, but the
    // press still reaches the driver.
    apply_mouse_report(m, {mouse_left, 0}, Layout{false, 0, 0}, 10, 10);
    EXPECT_EQ(m.row(), 3);
    EXPECT_EQ(m.held, mouse_left);
}

}  // namespace
}  // namespace lumo
