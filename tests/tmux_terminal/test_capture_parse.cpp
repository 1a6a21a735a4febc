// Reading tmux's capture of a screen back into cells.
#include <gtest/gtest.h>

#include "tests/support/tmux_capture.hpp"

namespace lumo::test {
namespace {

using capture::Cell;
using capture::Colour;
using capture::Screen;

// One capture and the single cell looked at in it. The test checks no other cell's contents, so a
// case has to point at the cell its rule affects.
struct ParseCase {
    const char* name;
    const char* capture;
    // Both count from 1 and must lie inside the 6 by 3 screen the test asks for.
    int row, col;
    const char* glyph;
    // An empty {} is the terminal's default colour, as after a reset.
    Colour fg, bg;
    bool bold;
};

// Bright codes map to palette entries 8 and up: 91 gives 8 + 1 = 9, 103 gives 8 + 3 = 11. An index
// past 255 keeps its low byte: 300 - 256 = 44.
const ParseCase parse_cases[] = {
    {"plain text", "ab\ncd\n", 2, 2, "d", {}, {}, false},
    {"indexed colours", "\033[38;5;231m\033[48;5;19mX\n", 1, 1, "X", Colour::index(231),
     Colour::index(19), false},
    {"colours carry to the next line", "\033[31;44mA\nB\n", 2, 1, "B", Colour::index(1),
     Colour::index(4), false},
    {"bright forms", "\033[91;103mZ", 1, 1, "Z", Colour::index(9), Colour::index(11), false},
    {"24-bit colour", "\033[38;2;170;85;0mq", 1, 1, "q", Colour::direct(0xAA5500), {}, false},
    {"reset between cells", "\033[1;32mA\033[0mB", 1, 2, "B", {}, {}, false},
    {"bold kept", "\033[1;32mA\033[39mB", 1, 2, "B", {}, {}, true},
    {"UTF-8 glyph is one cell", "\xE2\x99\xA6x", 1, 2, "x", {}, {}, false},
    {"short row filled with blanks", "a\n", 1, 5, " ", {}, {}, false},
    {"missing rows are blank", "a\n", 3, 1, " ", {}, {}, false},
    {"hyperlink skipped", "\033]8;;http://x\033\\L\033]8;;\aM", 1, 2, "M", {}, {}, false},
    // Malformed input: what can be read is read, nothing else becomes a cell.
    {"escape cut off at the end", "A\033[31", 1, 2, " ", {}, {}, false},
    {"huge number bounded",
     "\033[99999999999999999999;31mB",
     1,
     1,
     "B",
     Colour::index(1),
     {},
     false},
    {"malformed 24-bit colour ends the escape", "\033[38;2;1;32mC", 1, 1, "C", {}, {}, false},
    {"palette index past 255 wraps", "\033[38;5;300mD", 1, 1, "D", Colour::index(44), {}, false},
    {"character set escape passed over", "\033(BE", 1, 1, "E", {}, {}, false},
    {"lone escape before text", "\033F", 1, 1, " ", {}, {}, false},
    {"byte of no UTF-8 character", "\xFFx", 1, 1, "?", {}, {}, false},
    {"cut UTF-8 character", "\xE2\x99", 1, 1, "?", {}, {}, false},
    {"carriage return carries no cell", "a\rb", 1, 2, "b", {}, {}, false},
    {"cursor movement carries no cell", "a\033[2Cb", 1, 2, "b", {}, {}, false},
};

TEST(CaptureParse, CellsFromEscapes) {
    for (const auto& c : parse_cases) {
        SCOPED_TRACE(c.name);
        // Width comes first, then height. The capture "a\n" fills one cell, so the other 17 must
        // come from padding.
        Screen s = capture::parse_capture(c.capture, 6, 3);
        // The size is asserted before a cell is fetched; a failure here ends the whole test, later
        // cases included.
        ASSERT_EQ(s.rows.size(), 3u);
        ASSERT_EQ(s.rows[0].size(), 6u);
        const Cell& cell = s.at(c.row, c.col);
        EXPECT_EQ(cell.glyph, c.glyph);
        EXPECT_EQ(capture::describe(cell.fg), capture::describe(c.fg));
        EXPECT_EQ(capture::describe(cell.bg), capture::describe(c.bg));
        EXPECT_EQ(cell.bold, c.bold);
    }
}

// The top rows are kept and nothing scrolls: with four lines for three rows, row 3 is still c.
TEST(CaptureParse, LinesPastTheLastRowAreLeftOut) {
    Screen s = capture::parse_capture("a\nb\nc\nd\n", 2, 3);
    ASSERT_EQ(s.rows.size(), 3u);
    EXPECT_EQ(s.row_text(3), "c ");
}

// The excess does not wrap: efgh is dropped and row 2 starts with the next line, padded to four
// columns.
TEST(CaptureParse, LongRowsAreCut) {
    Screen s = capture::parse_capture("abcdefgh\nxy", 4, 2);
    EXPECT_EQ(s.row_text(1), "abcd");
    EXPECT_EQ(s.row_text(2), "xy  ");
}

}  // namespace
}  // namespace lumo::test
