// The live fields of the main screen against screen memory: colour_area, the status line,
// the lights, the timer and the tape paper.
#include "platform/fault.hpp"
#include "screen/print_using.hpp"
#include "screen_fixture.hpp"

namespace lumo::testing {
namespace {

// The first four bounds go to colour_area as they stand; the last four are the inclusive bounds of
// the cells expected to change. Rows and columns count from 1, and the pair 1, 0 matches no cell
// because nothing is both at least 1 and at most 0.
struct AreaCase {
    const char* name;
    int top, bottom, left, right;
    int row_lo, row_hi, col_lo, col_hi;  // the cells expected to change; empty when lo > hi
};

class ColourArea : public ScreenTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(ColourArea, SetsOnlyTheAttributesInsideTheClippedRectangle) {
    const AreaCase& k = GetParam();
    fill_pattern();
    // The pattern's attributes run from 0x10 to 0x16, so 113 (0x71) occurs nowhere in this copy
    // and a cell that was missed shows up as clearly as one painted by mistake.
    auto before = pf.video;
    // Colours and cursor get values of their own here so that the checks after the loop can tell
    // that colour_area left them alone.
    pf.color(5, 6);
    pf.set_cursor(3, 4, true);
    colour_area(m, k.top, k.bottom, k.left, k.right, 113);
    for (int r = 1; r <= screen_rows; ++r)
        for (int c = 1; c <= screen_cols; ++c) {
            bool inside = r >= k.row_lo && r <= k.row_hi && c >= k.col_lo && c <= k.col_hi;
            // Each cell is two bytes, the character at the offset and its attribute right after
            // it.
            int o = Platform::offset(r, c);
            ASSERT_EQ(pf.video[o], before[o]) << "character changed at " << r << "," << c;
            ASSERT_EQ(pf.video[o + 1], inside ? 113 : before[o + 1]) << r << "," << c;
        }
    EXPECT_EQ(pf.fg, 5);
    EXPECT_EQ(pf.bg, 6);
    EXPECT_EQ(pf.cursor_row, 3);
    EXPECT_EQ(pf.cursor_col, 4);
}

// Bounds are clipped, not refused: rows -3 to 40 and columns 0 to 200 become the whole screen, 1
// to 25 and 1 to 80. Reversed bounds and rectangles wholly outside the screen change nothing and
// raise no fault.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, ColourArea,
    ::testing::Values(AreaCase{"panel_row", 7, 7, 61, 74, 7, 7, 61, 74},
                      AreaCase{"one_cell", 25, 25, 80, 80, 25, 25, 80, 80},
                      AreaCase{"block", 2, 6, 61, 75, 2, 6, 61, 75},
                      AreaCase{"bottom_above_top", 5, 4, 1, 80, 1, 0, 1, 0},
                      AreaCase{"right_left_of_left", 1, 25, 10, 9, 1, 0, 1, 0},
                      AreaCase{"overhanging_every_side", -3, 40, 0, 200, 1, 25, 1, 80},
                      AreaCase{"wholly_below_the_screen", 26, 30, 1, 80, 1, 0, 1, 0},
                      AreaCase{"wholly_right_of_the_screen", 1, 25, 81, 90, 1, 0, 1, 0}),
    CaseName());

// The text has 15 characters from column 61 and the area only 14 cells, so column 75 holds the
// attribute print gave it: foreground 1 plus 16 times background 7 is 113, or 0x71.
TEST_F(ScreenTest, ColourAreaGivesAPanelEntryItsColoursBackWithoutTouchingItsText) {
    pf.locate(7, 61);
    pf.color(1, 7);
    pf.print("Cancella stampe");
    colour_area(m, 7, 7, 61, 74, 7);
    EXPECT_EQ(attrs(7, 61, 14), same(14, 7));
    colour_area(m, 7, 7, 61, 74, 113);
    EXPECT_EQ(chars(7, 61, 15), "Cancella stampe");
    EXPECT_EQ(attrs(7, 61, 14), same(14, 113));
    EXPECT_EQ(pf.attr_at(7, 75), 0x71);
}

TEST_F(ScreenTest, ColourAreaRefusesAnAttributeThatIsNoByte) {
    fill_pattern();
    auto before = pf.video;
    // 256 and -1 lie just outside the range of a byte on either side. The comparison afterwards
    // shows that the fault comes before any cell is written.
    EXPECT_THROW(colour_area(m, 1, 25, 1, 80, 256), argument_fault);
    EXPECT_THROW(colour_area(m, 1, 25, 1, 80, -1), argument_fault);
    EXPECT_EQ(pf.video, before);
}

// In switch_cells a "?" marks a cell that show_status_line must leave alone; those columns are
// compared with the earlier screen instead of with this text. The lock has only four cells,
// columns 52 to 55, so "UNLOCK" is expected as "UNLO".
struct StatusCase {
    int decimals;
    const char* record;
    const char* program;
    const char* lock;
    const char* setting_cells;  // row 20, columns 59-60
    const char* switch_cells;   // row 14, columns 39-55
    const char* pattern;
};

class StatusLine : public ScreenTest, public ::testing::WithParamInterface<StatusCase> {};

// The pattern drawn as "#" for each position and "." for the point.
std::string pattern_text(const LayoutPattern& p) {
    std::string text(static_cast<std::size_t>(p.integer_positions), '#');
    if (p.decimals > 0) text += "." + std::string(static_cast<std::size_t>(p.decimals), '#');
    return text;
}

TEST_P(StatusLine, ShowsSettingAndSwitchesAndRebuildsTheLayoutPattern) {
    const StatusCase& k = GetParam();
    fill_pattern();
    // A previous, longer text must not show through in the cells a shorter one leaves.
    m.record_switch = "OFF", m.program_switch = "OFF", m.keyboard_lock = "UNLOCK";
    m.decimal_setting = 15;
    show_status_line(m);
    m.decimal_setting = k.decimals;
    m.record_switch = k.record, m.program_switch = k.program, m.keyboard_lock = k.lock;
    // Clock and screen are taken after the first drawing, so the 0.3 seconds checked below belong
    // to the second call alone, and the untouched cells are compared with what the first call
    // left.
    double start = pf.clock;
    auto before = pf.video;
    show_status_line(m);

    EXPECT_EQ(chars(20, 59, 2), k.setting_cells);
    EXPECT_EQ(attrs(20, 59, 2), same(2, 0x0F));
    std::string row14 = chars(14, 39, 17);
    std::string expected = k.switch_cells;
    // These indexes count from 0 at column 39: 0 to 2 and 6 to 8 are the record and program
    // switches, 13 to 16 the lock. "ON" needs its trailing blank to cover the last letter of the
    // earlier "OFF".
    for (int i : {0, 1, 2, 6, 7, 8, 13, 14, 15, 16})
        EXPECT_EQ(row14[i], expected[i]) << "row 14, column " << 39 + i;
    for (int c : {39, 40, 41, 45, 46, 47, 52, 53, 54, 55}) EXPECT_EQ(pf.attr_at(14, c), 0x0F);
    // The cells between the switch texts belong to the picture.
    for (int c : {42, 43, 44, 48, 49, 50, 51, 56})
        EXPECT_EQ(pf.video[Platform::offset(14, c)], before[Platform::offset(14, c)]);
    // The decimals take their room from the whole positions: a setting of 15 leaves 8 + 1 + 15 and
    // a setting of 10 leaves 13 + 1 + 10, both 24 characters. A setting of 0 has no point at all.
    EXPECT_EQ(pattern_text(m.layout_pattern), k.pattern);
    EXPECT_EQ(pf.fg, 15);
    EXPECT_EQ(pf.bg, 0);
    EXPECT_NEAR(pf.clock - start, 0.3, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, StatusLine,
    ::testing::Values(
        StatusCase{0, "ON", "ON", "LOCK", " 0", "ON ???ON ????LOCK", "########################"},
        StatusCase{2, "OFF", "OFF", "UNLOCK", " 2", "OFF???OFF????UNLO",
                   "#####################.##"},
        StatusCase{1, "ON", "OFF", "UNLOCK", " 1", "ON ???OFF????UNLO", "######################.#"},
        StatusCase{15, "OFF", "ON", "LOCK", "15", "OFF???ON ????LOCK", "########.###############"},
        StatusCase{10, "ON", "ON", "UNLOCK", "10", "ON ???ON ????UNLO",
                   "#############.##########"}));

// error_light chooses which of the two setters is called, and bright is passed to it; attr is the
// attribute expected in the light's cells.
struct LightCase {
    const char* name;
    bool error_light;
    bool bright;
    bool running_before;
    int attr;
    bool running_after;
};

class Lights : public ScreenTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(Lights, DrawBlocksInTheirColoursAndOnlyTheBrightErrorLightStopsARun) {
    const LightCase& k = GetParam();
    fill_pattern();
    auto before = pf.video;
    m.running = k.running_before;
    if (k.error_light) {
        set_error_light(m, k.bright);
    } else {
        set_ready_light(m, k.bright);
    }
    // The ready light fills columns 59 to 66 and the error light 67 to 70, so they touch. The
    // neighbour check below therefore also shows that drawing one light does not spill into the
    // other.
    int first = k.error_light ? 67 : 59, width = k.error_light ? 4 : 8;
    // 0xDB is the full block of the PC character set, which fills its cell with the foreground
    // colour; the background half of the attribute stays 0.
    EXPECT_EQ(chars(14, first, width), std::string(static_cast<std::size_t>(width), '\xDB'));
    EXPECT_EQ(attrs(14, first, width), same(width, k.attr));
    for (int c : {first - 1, first + width})
        EXPECT_EQ(pf.attr_at(14, c), before[Platform::offset(14, c) + 1]) << "column " << c;
    EXPECT_EQ(m.running, k.running_after);
    EXPECT_EQ(pf.fg, 7);
    EXPECT_EQ(pf.bg, 0);
}

// Bright and dim differ by the intensity bit, 8: 0x0A against 0x02 for ready, 0x0C against 0x04
// for error. Only the bright error light turns running from true to false, and no case turns it
// on.
INSTANTIATE_TEST_SUITE_P(
    States, Lights,
    ::testing::Values(LightCase{"ready_bright", false, true, true, 0x0A, true},
                      LightCase{"ready_dim", false, false, false, 0x02, false},
                      LightCase{"ready_dim_running", false, false, true, 0x02, true},
                      LightCase{"error_bright_stops_run", true, true, true, 0x0C, false},
                      LightCase{"error_bright_idle", true, true, false, 0x0C, false},
                      LightCase{"error_dim_keeps_run", true, false, true, 0x04, true},
                      LightCase{"error_dim_starts_nothing", true, false, false, 0x04, false}),
    CaseName());

struct TimerCase {
    double value;
    const char* text;
};

class TimerFormat : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerFormat, RoundsHalfAwayFromZeroIntoTenPositionsAndThreeDecimals) {
    EXPECT_EQ(print_using(GetParam().value, 10, 3), GetParam().text);
}

// The number is rounded before its width is judged: 9999999999.9994 still fits ten positions,
// while 9999999999.9996 becomes 10000000000.000 and gets the "%" of an overflow. A minus sign uses
// one of the ten positions, so -999999999 fits and -1234567890 does not.
INSTANTIATE_TEST_SUITE_P(
    Values, TimerFormat,
    ::testing::Values(TimerCase{0, "         0.000"}, TimerCase{-0.0, "         0.000"},
                      TimerCase{12.3456, "        12.346"}, TimerCase{0.5, "         0.500"},
                      TimerCase{0.0005, "         0.001"}, TimerCase{1.0005, "         1.001"},
                      TimerCase{2.0004999, "         2.000"}, TimerCase{0.9995, "         1.000"},
                      TimerCase{123.4564999, "       123.456"}, TimerCase{-12.5, "       -12.500"},
                      TimerCase{-0.0005, "        -0.001"},
                      // rounds to zero but keeps its sign, as BASIC prints it
                      TimerCase{-0.0004, "        -0.000"}, TimerCase{-2.3455, "        -2.346"},
                      TimerCase{-999999999.0, "-999999999.000"},
                      TimerCase{9999999999.9994, "9999999999.999"},
                      TimerCase{9999999999.9996, "%10000000000.000"},
                      TimerCase{1e10, "%10000000000.000"},
                      TimerCase{123456789012.0, "%123456789012.000"},
                      TimerCase{-1234567890.0, "%-1234567890.000"},
                      TimerCase{1e20, "%100000000000000000000.000"}));

TEST(PrintUsing, FieldsWithoutDecimalsHaveNoPoint) {
    // Halves go away from zero, not to the even neighbour, so 2.5 gives 3. Rounding can also
    // overflow the field: 999.5 becomes 1000, four digits for three positions.
    EXPECT_EQ(print_using(2.5, 3, 0), "  3");
    EXPECT_EQ(print_using(-2.5, 3, 0), " -3");
    EXPECT_EQ(print_using(999.5, 3, 0), "%1000");
}

TEST_F(ScreenTest, RunTimerIsWrittenInItsFieldAndNothingAfterIt) {
    fill_pattern();
    auto before = pf.video;
    m.run_timer = 12.3456;
    show_run_timer(m);
    // "Timer " takes 6 cells and the number 10 + 1 + 3, so the field ends at column 79 and column
    // 80 must keep its pattern. 0x3F is foreground 15 on background 3.
    EXPECT_EQ(chars(25, 60, 20), "Timer         12.346");
    EXPECT_EQ(attrs(25, 60, 20), same(20, 0x3F));
    EXPECT_EQ(pf.video[Platform::offset(25, 80)], before[Platform::offset(25, 80)]);
    EXPECT_EQ(pf.attr_at(25, 80), before[Platform::offset(25, 80) + 1]);
    EXPECT_EQ(pf.fg, 7);
    EXPECT_EQ(pf.bg, 0);
}

TEST_F(ScreenTest, AnOverflowingTimerStopsAtTheLastCellOfTheScreen) {
    fill_pattern();
    auto before = pf.video;
    // With three decimals this would be "%12345678901.000", 16 characters for the 15 cells left in
    // the row, so one decimal is dropped.
    m.run_timer = 12345678901.0;
    show_run_timer(m);
    EXPECT_EQ(chars(25, 60, 21), "Timer %12345678901.00");
    // Nothing wrapped round or scrolled: all rows above the timer are as they were.
    EXPECT_TRUE(
        std::equal(before.begin(), before.begin() + Platform::offset(25, 60), pf.video.begin()));
}

// A timer past ten whole positions keeps its full magnitude in the 15 cells after "Timer ":
// decimals go first (rounded to what is kept), then the exponent form.
struct WideTimerCase {
    const char* name;
    double value;
    const char* shown;  // columns 60 to 80
};

class WideTimer : public ScreenTest, public ::testing::WithParamInterface<WideTimerCase> {};

TEST_P(WideTimer, ShowsItsWholeMagnitudeUpToTheLastCell) {
    fill_pattern();
    auto before = pf.video;
    m.run_timer = GetParam().value;
    show_run_timer(m);
    std::string shown = GetParam().shown;
    EXPECT_EQ(chars(25, 60, static_cast<int>(shown.size())), shown);
    EXPECT_TRUE(
        std::equal(before.begin(), before.begin() + Platform::offset(25, 60), pf.video.begin()));
    // A text shorter than 21 characters leaves the end of the row as it was; "Timer
    // %1234567890123" ends at column 79.
    for (int col = 60 + static_cast<int>(shown.size()); col <= screen_cols; ++col)
        EXPECT_EQ(pf.char_at(25, col), before[Platform::offset(25, col)]) << col;
}

INSTANTIATE_TEST_SUITE_P(
    Values, WideTimer,
    ::testing::Values(
        WideTimerCase{"largest_in_the_field", 9999999999.9994, "Timer 9999999999.999"},
        WideTimerCase{"two_decimals_rounded", 10103672739.209848, "Timer %10103672739.21"},
        WideTimerCase{"rounding_carries_into_a_new_digit", 99999999999.996,
                      "Timer %100000000000.0"},
        WideTimerCase{"no_decimals_left", 1234567890123.4, "Timer %1234567890123"},
        WideTimerCase{"fourteen_whole_digits", 12345678901234.4, "Timer %12345678901234"},
        WideTimerCase{"rounding_to_fifteen_digits", 99999999999999.6, "Timer %1.00000000E+14"},
        WideTimerCase{"exponent_form", 123456789012345.6, "Timer %1.23456789E+14"},
        WideTimerCase{"three_digit_exponent", 1.5e200, "Timer %1.5000000E+200"}),
    CaseName());

TEST_F(ScreenTest, BlankTapeAreaIsBlackOnLightGreyPaperInItsRectangleOnly) {
    fill_pattern();
    auto before = pf.video;
    blank_tape_area(m);
    for (int r = 1; r <= screen_rows; ++r)
        for (int c = 1; c <= screen_cols; ++c) {
            int o = Platform::offset(r, c);
            // The paper is rows 1 to 14, columns 7 to 34. 0x70 is foreground 0 on background 7,
            // and the pattern holds neither that attribute nor a blank.
            bool paper = r <= 14 && c >= 7 && c <= 34;
            ASSERT_EQ(pf.video[o], paper ? ' ' : before[o]) << r << "," << c;
            ASSERT_EQ(pf.video[o + 1], paper ? 0x70 : before[o + 1]) << r << "," << c;
        }
    EXPECT_EQ(pf.fg, 7);
    EXPECT_EQ(pf.bg, 0);
}

TEST_F(ScreenTest, PauseAcrossMidnightLastsTheSameTime) {
    // The clock stands at 86399.95, so the pause ends at 86400.25, which time_of_day gives as
    // 0.25. A wait for the time of day itself to reach 86400.25 would never end. The negative
    // pause after it must not move the clock.
    pf.clock = 86400.0 - 0.05;
    pause(m, 0.3);
    EXPECT_NEAR(pf.time_of_day(), 0.25, 1e-9);
    pause(m, -1);
    EXPECT_NEAR(pf.time_of_day(), 0.25, 1e-9);
}

}  // namespace
}  // namespace lumo::testing
