// The headless back end: scripted input, the fake clock, and the end of input.
#include <gtest/gtest.h>

#include "platform/headless.hpp"

namespace lumo {
namespace {

// Exercises HeadlessPlatform, which replaces screen, keyboard, mouse and clock with values a test
// can set and read. Input is queued first and then used up by key reads or mouse status calls;
// when a wait finds nothing, refill may add more, and otherwise InputExhausted is thrown. The
// Platform tests at the end check printing and cell writes by reading characters and attributes
// back.
struct Status {
    int row, col, buttons;
};

Status status(HeadlessPlatform& p) {
    // Function 3 asks for position and buttons; the answer is in pixels, 8 to a cell, turned here
    // into rows and columns from 1.
    int ax = 3, bx = 0, cx = 0, dx = 0;
    p.mouse_interrupt(ax, bx, cx, dx);
    return {dx / 8 + 1, cx / 8 + 1, bx};
}

TEST(Headless, ClickIsPressThenReleaseOnTwoStatusCalls) {
    HeadlessPlatform p;
    p.click(5, 10);
    p.click(25, 80, mouse_right);
    // Each status call uses up one scripted event, and a braced list is evaluated from left to
    // right, so s[0] is the first press and s[1] its release.
    Status s[5] = {status(p), status(p), status(p), status(p), status(p)};
    EXPECT_EQ(s[0].row, 5);
    EXPECT_EQ(s[0].col, 10);
    EXPECT_EQ(s[0].buttons, mouse_left);
    EXPECT_EQ(s[1].buttons, 0);
    EXPECT_EQ(s[2].row, 25);
    EXPECT_EQ(s[2].col, 80);
    EXPECT_EQ(s[2].buttons, mouse_right);
    EXPECT_EQ(s[3].buttons, 0);
    EXPECT_EQ(s[4].row, 25);  // with the script used up the pointer stays put
    EXPECT_EQ(s[4].buttons, 0);
}

TEST(Headless, KeysComeOutInOrder) {
    HeadlessPlatform p;
    // Queues one key per character, while push_key adds a single key that may have two bytes.
    p.push_keys("12");
    p.push_key(two_byte_key(scan_left));
    EXPECT_TRUE(p.key_waiting());
    EXPECT_EQ(p.read_key(), "1");
    EXPECT_EQ(p.wait_key(), "2");
    // The length is given because the key starts with a zero byte.
    EXPECT_EQ(p.read_key(), std::string("\0K", 2));
    // read_key gives an empty string when nothing is left, where wait_key would throw.
    EXPECT_EQ(p.read_key(), "");
    EXPECT_FALSE(p.key_waiting());
}

TEST(Headless, WaitingWithNothingLeftThrowsInputExhausted) {
    HeadlessPlatform p;
    EXPECT_THROW(p.wait_key(), InputExhausted);
    EXPECT_THROW(p.wait_for_input(10), InputExhausted);
}

TEST(Headless, RefillFeedsTheWaits) {
    HeadlessPlatform p;
    int asked = 0;
    p.refill = [&] {
        // The first two calls supply a key each; the third returns false, which ends the input.
        if (++asked > 2) return false;
        p.push_keys("x");
        return true;
    };
    EXPECT_EQ(p.wait_key(), "x");
    EXPECT_EQ(p.wait_key(), "x");
    EXPECT_THROW(p.wait_key(), InputExhausted);
}

TEST(Headless, RefillThatAddsNothingEndsTheInput) {
    HeadlessPlatform p;
    // Claims success but queues nothing; the wait must give up here and not ask forever.
    p.refill = [] { return true; };
    EXPECT_THROW(p.wait_key(), InputExhausted);
}

struct ClockCase {
    const char* name;
    double start, pause, time_of_day;
};

// In the last row 86399.9 + 0.3 is 86400.2, and taking off the 86400 seconds of a day leaves 0.2.
const ClockCase clock_cases[] = {
    {"a pause moves the clock", 100.0, 0.4, 100.4},
    {"negative pause does nothing", 100.0, -1.0, 100.0},
    {"past midnight the time of day starts again", 86399.9, 0.3, 0.2},
};

TEST(Headless, FakeClock) {
    for (const auto& c : clock_cases) {
        SCOPED_TRACE(c.name);
        HeadlessPlatform p;
        p.clock = c.start;
        p.sleep(c.pause);
        EXPECT_NEAR(p.time_of_day(), c.time_of_day, 1e-9);
    }
}

TEST(Headless, CommandsAndBeepsAreRecorded) {
    HeadlessPlatform p;
    p.command_status = 3;
    EXPECT_EQ(p.run_command("EDIT schede\\index"), 3);
    p.beep();
    p.tone(440, 0.1);
    EXPECT_EQ(p.commands_run, std::vector<std::string>{"EDIT schede\\index"});
    // beep and tone are counted together.
    EXPECT_EQ(p.beeps, 2);
}

TEST(Headless, MissingDriverIsReported) {
    HeadlessPlatform p;
    p.driver_installed = false;
    EXPECT_FALSE(p.mouse_driver_installed());
}

TEST(Platform, PrintStopsAtTheEndOfTheScreenAndKeepsColours) {
    HeadlessPlatform p;
    p.color(15, 1);
    // Only two cells are left on the last row, so a and b are printed and c is dropped.
    p.locate(25, 79);
    p.print("abc");
    EXPECT_EQ(p.char_at(25, 79), 'a');
    EXPECT_EQ(p.char_at(25, 80), 'b');
    // The background is in the high four bits and the foreground in the low four: 1 and 15 give
    // 0x1F.
    EXPECT_EQ(p.attr_at(25, 80), 0x1F);
    EXPECT_EQ(p.char_at(1, 1), 0);  // no wrap to the top, no scroll
    // The print position stays one row below the screen after running off its end.
    EXPECT_EQ(p.print_row, 26);
}

TEST(Platform, PrintWrapsToTheNextRow) {
    HeadlessPlatform p;
    p.locate(3, 80);
    p.print("xy");
    EXPECT_EQ(p.char_at(3, 80), 'x');
    EXPECT_EQ(p.char_at(4, 1), 'y');
}

TEST(Platform, ClsFillsWithTheCurrentColours) {
    HeadlessPlatform p;
    p.color(0, 7);
    // Moves away from the corner, so that the return to row 1, column 1 shows.
    p.locate(9, 9);
    p.cls();
    EXPECT_EQ(p.char_at(25, 80), ' ');
    EXPECT_EQ(p.attr_at(25, 80), 0x70);
    EXPECT_EQ(p.print_row, 1);
    EXPECT_EQ(p.print_col, 1);
}

TEST(Platform, PutCellOutsideTheScreenIsIgnored) {
    HeadlessPlatform p;
    // A copy of the whole screen, so a stray write to any cell would show.
    auto before = p.video;
    p.put_cell(0, 1, 'x', 7);
    p.put_cell(26, 1, 'x', 7);
    p.put_cell(1, 81, 'x', 7);
    EXPECT_EQ(p.video, before);
}

}  // namespace
}  // namespace lumo
