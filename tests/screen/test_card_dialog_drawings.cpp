// The card picture and the dialog box with its shadow, against screen memory.
#include "screen_fixture.hpp"

namespace lumo::testing {
namespace {

// The card as it must appear at rows 1 to 12 from column 36 (code-page-437 bytes).
const char* const card_rows[12] = {
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD",
    " \xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC          ",
    " \xDB \xDC\xDC\xDC\xDC\xDC\xDC\xDC \xDB          ",
    " \xDB \xDB     \xDB \xDB VELDORAN ",
    " \xDB \xDB     \xDB \xDB calcomera",
    " \xDB \xDF\xDF\xDF\xDF\xDF\xDF\xDB\xDF\xDB\xDF\xDF\xDF   LUMO",
    " \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF \xDB PROGRAM  ",
    " \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF   CARD   ",
    "______________________",
    "  V \xDE  W  \xDE  Y  \xDE  Z  ",
    "    \xDE     \xDE     \xDE     ",
    "    \xDE     \xDE     \xDE     ",
};

TEST_F(ScreenTest, CardPictureIsTwelveLinesOfTwentyTwoCellsBlackOnLightGrey) {
    // The pattern uses attributes 0x10 to 0x16 and letters, so a cell drawn in 0x70 cannot be
    // mistaken for an untouched one.
    fill_pattern();
    auto before = pf.video;
    draw_card_picture(m);
    for (int n = 1; n <= 12; ++n) {
        // Checks the table itself first: a row typed with a wrong number of bytes would otherwise
        // look like a fault in the drawing.
        ASSERT_EQ(std::string(card_rows[n - 1]).size(), 22u) << "expected line " << n;
        EXPECT_EQ(chars(n, 36, 22), card_rows[n - 1]) << "line " << n;
        EXPECT_EQ(attrs(n, 36, 22), same(22, 0x70)) << "line " << n;
        // The card covers columns 36 to 57, so 35 and 58 are its direct neighbours and show a line
        // drawn one cell too far either way.
        for (int c : {35, 58}) {
            EXPECT_EQ(pf.char_at(n, c), before[Platform::offset(n, c)]) << n << "," << c;
            EXPECT_EQ(pf.attr_at(n, c), before[Platform::offset(n, c) + 1]) << n << "," << c;
        }
    }
    // The row below the card must keep its colours; its characters are not compared here.
    for (int c = 36; c <= 57; ++c)
        EXPECT_EQ(pf.attr_at(13, c), before[Platform::offset(13, c) + 1]) << "row 13, " << c;
    EXPECT_EQ(pf.fg, 7);
    EXPECT_EQ(pf.bg, 0);
}

struct TitleCase {
    const char* title;
    const char* bar;  // the 30 cells of row 14 from column 24
};

// ScreenTest is a plain fixture, so the parameter interface is added beside it to give both the
// machine and GetParam.
class DialogTitle : public ScreenTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(DialogTitle, TitleBarIsTwoBlanksAndTheTitleInTwentyEightCells) {
    draw_dialog_box(m, GetParam().title);
    // A title is padded or cut to 28 cells: 14 letters are followed by 14 blanks, and the
    // 30-character title loses its final "34".
    EXPECT_EQ(chars(14, 24, 30), GetParam().bar);
    // The colour must cover the whole bar, blanks included, so an empty title still gives 30 cells
    // of 0x2F, white on green.
    EXPECT_EQ(attrs(14, 24, 30), same(30, 0x2F));
}

INSTANTIATE_TEST_SUITE_P(
    Titles, DialogTitle,
    ::testing::Values(TitleCase{"LETTURA SCHEDA", "  LETTURA SCHEDA              "},
                      TitleCase{"SCRITTURA SCHEDA", "  SCRITTURA SCHEDA            "},
                      TitleCase{"", "                              "},
                      TitleCase{"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234",
                                "  ABCDEFGHIJKLMNOPQRSTUVWXYZ12"}));

TEST_F(ScreenTest, DialogBoxHasItsFrameAndAShadowThatOnlyDarkens) {
    fill_pattern();
    auto before = pf.video;
    draw_dialog_box(m, "LETTURA SCHEDA");
    std::string side = "\xB3" + std::string(28, ' ') + "\xB3";
    // The title row, 14, is left to the DialogTitle cases; these rows are the sides between it and
    // the bottom edge.
    for (int r = 15; r <= 18; ++r) {
        EXPECT_EQ(chars(r, 24, 30), side) << "row " << r;
        EXPECT_EQ(attrs(r, 24, 30), same(30, 0x17)) << "row " << r;
    }
    EXPECT_EQ(chars(19, 24, 30), "\xC0" + std::string(28, '\xC4') + "\xD9");
    EXPECT_EQ(attrs(19, 24, 30), same(30, 0x17));

    // The shadow lies one row down and two columns right of the box: columns 54 and 55 beside rows
    // 15 to 19, and row 20 from column 26 to 55, 40 cells in all.
    auto shadowed = [](int r, int c) {
        return (r >= 15 && r <= 19 && (c == 54 || c == 55)) || (r == 20 && c >= 26 && c <= 55);
    };
    auto in_box = [](int r, int c) { return r >= 14 && r <= 19 && c >= 24 && c <= 53; };
    for (int r = 1; r <= screen_rows; ++r)
        for (int c = 1; c <= screen_cols; ++c) {
            // The box's own cells have been checked above or by the title cases.
            if (in_box(r, c)) continue;
            int o = Platform::offset(r, c);
            // Holds for shadowed cells too: the text under the shadow stays readable. The
            // assertion stops at the first wrong cell instead of reporting up to 2000.
            ASSERT_EQ(pf.video[o], before[o]) << "character under " << r << "," << c;
            // A shadowed cell takes 0x08, dark grey on black, whatever its colour was.
            ASSERT_EQ(pf.video[o + 1], shadowed(r, c) ? 0x08 : before[o + 1]) << r << "," << c;
        }
    EXPECT_EQ(pf.fg, 7);
    // The box leaves its own colours, 7 on 1, as the current ones, so text written next matches
    // its 0x17 inside.
    EXPECT_EQ(pf.bg, 1);
}

}  // namespace
}  // namespace lumo::testing
