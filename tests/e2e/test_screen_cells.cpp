// Reading a terminal capture back into cells: whatever colour depth the terminal back end
// chose, the attribute read must be the one the program wrote.
#include <gtest/gtest.h>

#include <string>

#include "tools/render_screen_cells.hpp"

namespace lumo {
namespace {

struct CaptureCase {
    const char* name;
    std::string capture;
    int row, col;  // the cell looked at
    std::uint8_t ch, attr;
};

// Terminal colour numbers swap red and blue against the VGA order: 44 is blue paper, VGA 1, and 91
// bright red ink, VGA 12, so the attribute is 0x1C. In the same way 38;5;12 with 48;5;1 gives ink
// 9 on paper 4, 0x49. Where a case sets no colour, light grey on black, 0x07, is expected.
const CaptureCase capture_cases[] = {
    {"xterm256_grey_on_black", "\x1b[38;5;145m\x1b[48;5;16mA", 1, 1, 'A', 0x07},
    {"xterm256_white_on_cyan", "\x1b[38;5;231m\x1b[48;5;37mT", 1, 1, 'T', 0x3F},
    {"xterm256_dark_grey", "\x1b[38;5;59m\x1b[48;5;16m.", 1, 1, '.', 0x08},
    {"xterm256_brown", "\x1b[38;5;130mb", 1, 1, 'b', 0x06},
    {"sixteen_bright_red_on_blue", "\x1b[91m\x1b[44mB", 1, 1, 'B', 0x1C},
    {"sixteen_bright_background", "\x1b[30m\x1b[107mW", 1, 1, 'W', 0xF0},
    {"eight_bold_is_bright", "\x1b[1m\x1b[32mC", 1, 1, 'C', 0x0A},
    {"direct_rgb", "\x1b[38;2;170;85;0m\x1b[48;2;0;0;170mD", 1, 1, 'D', 0x16},
    {"combined_parameters", "\x1b[38;5;4;48;5;7mE", 1, 1, 'E', 0x71},
    {"ansi_index_under_16", "\x1b[38;5;12;48;5;1mF", 1, 1, 'F', 0x49},
    {"reset_to_default", "\x1b[44;33mx\x1b[0mG", 1, 2, 'G', 0x07},
    {"default_colours_39_49", "\x1b[44;33mx\x1b[39;49mH", 1, 2, 'H', 0x07},
    {"reverse_monochrome", "\x1b[7mR", 1, 1, 'R', 0x70},
    {"pen_carries_to_next_line", "\x1b[44mX\nY", 2, 1, 'Y', 0x17},
    {"diamond_glyph", "\xe2\x99\xa6", 1, 1, 4, 0x07},
    {"full_block_glyph", "\x1b[92m\xe2\x96\x88", 1, 1, 219, 0x0A},
    {"pound_glyph", "a\xc2\xa3", 1, 2, 156, 0x07},
    {"divide_glyph", "\xc3\xb7", 1, 1, 246, 0x07},
    {"glyph_outside_cp437", "\xe2\x82\xac", 1, 1, '?', 0x07},
    {"osc_string_skipped", "\x1b]8;;http://x\x1b\\Z", 1, 1, 'Z', 0x07},
    {"cursor_escape_skipped", "\x1b[?25lK", 1, 1, 'K', 0x07},
    {"trimmed_line_end_is_blank", "abc\n", 1, 40, ' ', 0x07},
    {"missing_line_is_blank", "abc\n", 25, 1, ' ', 0x07},
};

class CaptureCells : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(CaptureCells, ReadsCharacterAndAttribute) {
    const CaptureCase& c = GetParam();
    // The screen has its full 25 by 80 cells however short the capture is; the last two cases look
    // at cells the capture does not reach.
    ScreenCells s = cells_from_capture(c.capture, 25, 80);
    // As int, a mismatch is printed as a number and not as a raw character.
    EXPECT_EQ(int(s.at(c.row, c.col).ch), int(c.ch));
    EXPECT_EQ(int(s.at(c.row, c.col).attr), int(c.attr));
}

INSTANTIATE_TEST_SUITE_P(Captures, CaptureCells, ::testing::ValuesIn(capture_cases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ScreenBytes, PictureAndDumpGiveTheSameCells) {
    // 25 rows of 80 cells, two bytes each: the character, then its attribute.
    std::string cells(4000, '\0');
    for (int i = 0; i < 2000; ++i) cells[2 * i] = 'a', cells[2 * i + 1] = '\x1e';
    // Rows and columns count from 1, so row 2, column 2 is cell 1 * 80 + 1 = 81, at byte 162.
    cells[2 * 81] = 'Z', cells[2 * 81 + 1] = '\x4f';  // row 2, column 2
    // The picture is the same cells behind a 7-byte header. The explicit length keeps the NUL
    // bytes in it, which would otherwise end the string.
    std::string picture = std::string("\xfd\x00\xb8\x00\x00\xa0\x0f", 7) + cells;
    for (const std::string& bytes : {cells, picture}) {
        ScreenCells s = cells_from_any(bytes, 25, 80);
        EXPECT_EQ(s.at(2, 2), (Cell{'Z', 0x4f}));
        // The last cell shows that the header was skipped and that nothing at the end was lost.
        EXPECT_EQ(s.at(25, 80), (Cell{'a', 0x1e}));
    }
    // 3999 bytes are neither a full dump nor a picture and must be refused.
    EXPECT_THROW(cells_from_screen_bytes(cells.substr(1)), std::runtime_error);
}

TEST(ScreenBytes, CropTakesTheScreenOutOfALargerPane) {
    // Two line feeds and two blanks put Q at row 3, column 3 of the pane. Cropping from there must
    // make it cell 1, 1 and keep its attribute; the 25 by 80 cut ends at row 27, column 82, inside
    // the pane.
    ScreenCells pane = cells_from_capture("\n\n  \x1b[44mQ", 30, 100);
    ScreenCells s = pane.crop(3, 3, 25, 80);
    EXPECT_EQ(s.at(1, 1), (Cell{'Q', 0x17}));
    EXPECT_EQ(s.text(1, 1, 3), "Q  ");
}

}  // namespace
}  // namespace lumo
