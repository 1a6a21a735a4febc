// VGA attributes on terminals of every colour depth.
#include <gtest/gtest.h>

#include "terminal/terminal_colours.hpp"

namespace lumo {
namespace {

struct ModeCase {
    const char* name;
    int colors;
    bool can_change, rgb;
    ColourMode mode;
};

// The rows fix the limits: changeable colours count from 16 up, 88 colours are treated as 16, and
// the RGB flag counts with 0x8000 colours but not with 256. A count of 0x1000000 is direct even
// without the flag.
const ModeCase mode_cases[] = {
    {"no colours", 0, false, false, ColourMode::monochrome},
    {"8 colours", 8, false, false, ColourMode::eight},
    {"8 changeable colours are still 8", 8, true, false, ColourMode::eight},
    {"16 colours", 16, false, false, ColourMode::sixteen},
    {"16 changeable colours", 16, true, false, ColourMode::changeable},
    {"88 colours", 88, false, false, ColourMode::sixteen},
    {"256 colours", 256, false, false, ColourMode::indexed256},
    {"256 changeable colours", 256, true, false, ColourMode::changeable},
    {"24-bit by flag", 0x8000, false, true, ColourMode::direct},
    {"RGB flag with a palette of 256 is a palette", 256, false, true, ColourMode::indexed256},
    {"24-bit by count", 0x1000000, false, false, ColourMode::direct},
};

TEST(TerminalColours, ModeFromTheTerminalsAbilities) {
    for (const auto& c : mode_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(choose_colour_mode(c.colors, c.can_change, c.rgb), c.mode);
    }
}

// From vga to ansi, bits 0 and 2 change places and the bright bit stays: 6 (110) becomes 3 (011),
// 9 (1001) becomes 12 (1100). An xterm cube entry is 16 + 36r + 6g + b with levels 0 to 5:
// 0xAA5500 takes levels 3, 1, 0 and gives 130.
struct ColourCase {
    int vga;
    int ansi, xterm, direct;
};

// ANSI puts red at 1 and blue at 4; the xterm entries are the nearest of the 6x6x6 cube and
// the grey ramp (0xAA is nearest 0xAF, 0x55 nearest 0x5F, light grey nearest grey 0xA8).
const ColourCase colour_cases[] = {
    {0, 0, 16, 0x000000},    {1, 4, 19, 0x0000AA},    {2, 2, 34, 0x00AA00},
    {3, 6, 37, 0x00AAAA},    {4, 1, 124, 0xAA0000},   {5, 5, 127, 0xAA00AA},
    {6, 3, 130, 0xAA5500},   {7, 7, 248, 0xAAAAAA},   {8, 8, 240, 0x555555},
    {9, 12, 63, 0x5555FF},   {10, 10, 83, 0x55FF55},  {11, 14, 87, 0x55FFFF},
    {12, 9, 203, 0xFF5555},  {13, 13, 207, 0xFF55FF}, {14, 11, 227, 0xFFFF55},
    {15, 15, 231, 0xFFFFFF},
};

TEST(TerminalColours, EachVgaColourInEachMode) {
    for (const auto& c : colour_cases) {
        SCOPED_TRACE(c.vga);
        EXPECT_EQ(terminal_colour(c.vga, ColourMode::sixteen, 16), c.ansi);
        EXPECT_EQ(terminal_colour(c.vga, ColourMode::indexed256, 256), c.xterm);
        EXPECT_EQ(terminal_colour(c.vga, ColourMode::direct, 0x1000000), c.direct);
        // With 256 changeable colours the sixteen go to entries 16 to 31, clear of the terminal's
        // first sixteen; with only 16 there is no room to shift, and each takes its own number.
        EXPECT_EQ(terminal_colour(c.vga, ColourMode::changeable, 256), 16 + c.vga);
        EXPECT_EQ(terminal_colour(c.vga, ColourMode::changeable, 16), c.vga);
        // Eight colours drop the bright bit, so 1 and 9 (ansi 4 and 12) both give 4.
        EXPECT_EQ(terminal_colour(c.vga, ColourMode::eight, 8), c.ansi & 7);
    }
}

TEST(TerminalColours, RedefinedLevelsComeBackExact) {
    // The terminal description turns init_color's 0 to 1000 back into 0 to 255 rounding down.
    for (int level = 0; level < 256; ++level) {
        // The level has to be rounded up: 128 is 501.96 thousandths, and 501 would come back as
        // 127 while 502 comes back as 128. Level 255 needs exactly 1000, the top of curses' range.
        int v = curses_level(level);
        EXPECT_LE(v, 1000);
        EXPECT_EQ(v * 255 / 1000, level) << level;
    }
}

struct StyleCase {
    const char* name;
    std::uint8_t attr;
    ColourMode mode;
    CellStyle style;
};

// The high four bits of an attribute are the background, the low four the foreground; a style
// lists foreground, background, bold, reverse. 0x9F is thus colour 15 on colour 9, or 231 on 63 in
// the xterm palette. On eight colours a bright foreground is kept by bold, but a bright background
// has nothing to carry it: 0xF0 gives background 7.
const StyleCase style_cases[] = {
    {"white on black, 8 colours: bold grey", 0x0F, ColourMode::eight, {7, 0, true, false}},
    {"light green on black, 8 colours", 0x0A, ColourMode::eight, {2, 0, true, false}},
    {"dim red on black, 8 colours", 0x04, ColourMode::eight, {1, 0, false, false}},
    {"bit 7 is a bright background, not blinking",
     0x9F,
     ColourMode::indexed256,
     {231, 63, false, false}},
    {"bright background on 8 colours loses brightness",
     0xF0,
     ColourMode::eight,
     {0, 7, false, false}},
    {"blue on light grey, 16 colours", 0x71, ColourMode::sixteen, {4, 7, false, false}},
    {"16 colours need no bold", 0x0F, ColourMode::sixteen, {15, 0, false, false}},
    {"monochrome: bright is bold", 0x0F, ColourMode::monochrome, {0, 0, true, false}},
    {"monochrome: a background is reverse", 0x70, ColourMode::monochrome, {0, 0, false, true}},
};

TEST(TerminalColours, StyleOfAnAttribute) {
    for (const auto& c : style_cases) {
        SCOPED_TRACE(c.name);
        CellStyle s = style_for(c.attr, c.mode, c.mode == ColourMode::eight ? 8 : 256);
        EXPECT_EQ(s.fg, c.style.fg);
        EXPECT_EQ(s.bg, c.style.bg);
        EXPECT_EQ(s.bold, c.style.bold);
        EXPECT_EQ(s.reverse, c.style.reverse);
    }
}

struct PairCase {
    const char* name;
    std::uint8_t attr;
    ColourMode mode;
    int color_pairs;
    int pair;
};

// Curses keeps pair 0 for the terminal's default colours, so numbers are shifted by one where
// there is room: 0xFF becomes 256. With exactly 256 pairs that number would be out of range, so
// only key 0 moves, to a pair that also has a black background. On eight colours the key is
// background * 8 + foreground, each without its bright bit: 0x9F gives 1 * 8 + 7 = 15, then 16
// when shifted.
const PairCase pair_cases[] = {
    {"256 pairs shifted past pair 0", 0x00, ColourMode::indexed256, 0x10000, 1},
    {"last attribute", 0xFF, ColourMode::indexed256, 0x10000, 256},
    {"only 256 pairs: black on black borrows", 0x00, ColourMode::indexed256, 256, 8},
    {"only 256 pairs: others keep their number", 0x1F, ColourMode::indexed256, 256, 0x1F},
    {"8 colours share pairs across brightness", 0x9F, ColourMode::eight, 0x10000, 8 + 7 + 1},
    {"8 colours in 64 pairs", 0x1F, ColourMode::eight, 64, 15},
    {"8 colours in 64 pairs: black on black borrows", 0x08, ColourMode::eight, 64, 7},
    {"monochrome uses no pairs", 0x1F, ColourMode::monochrome, 0, 0},
};

TEST(TerminalColours, PairNumbers) {
    for (const auto& c : pair_cases) {
        SCOPED_TRACE(c.name);
        int pair = pair_number(pair_key(c.attr, c.mode), c.mode, c.color_pairs);
        EXPECT_EQ(pair, c.pair);
        // A pair must lie below color_pairs. Monochrome has no pairs and answers 0, so one is
        // taken off to let 0 pass against a count of 0.
        EXPECT_GT(c.color_pairs, pair - (c.mode == ColourMode::monochrome ? 1 : 0));
    }
}

TEST(TerminalColours, EveryPairIsMadeForColoursItShows) {
    // A pair's colours, as initialised, are those of every attribute drawn with it except
    // the borrowing black on black.
    for (auto [mode, pairs] :
         {std::pair{ColourMode::indexed256, 0x10000}, std::pair{ColourMode::indexed256, 256},
          std::pair{ColourMode::eight, 64}}) {
        int colors = mode == ColourMode::eight ? 8 : 256;
        for (int a = 1; a < 256; ++a) {
            auto attr = static_cast<std::uint8_t>(a);
            // Key 0 may borrow another pair, whose foreground is not its own. On eight colours
            // 0x08 falls here too, since it loses its bright bit.
            if (pair_key(attr, mode) == 0) continue;
            int pair = pair_number(pair_key(attr, mode), mode, pairs);
            // Goes back from the pair number to its key, to an attribute with that key, and to the
            // colours the pair would be made with. Bold is not compared: on eight colours 0x17 and
            // 0x1F share a pair and differ only in bold.
            CellStyle made =
                style_for(key_attr(pair_key_of(pair, mode, pairs), mode), mode, colors);
            CellStyle want = style_for(attr, mode, colors);
            ASSERT_EQ(made.fg, want.fg) << a;
            ASSERT_EQ(made.bg, want.bg) << a;
        }
    }
}

}  // namespace
}  // namespace lumo
