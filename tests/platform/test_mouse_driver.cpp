// The DOS mouse driver's functions 0 to 4 over the back ends' events.
#include <gtest/gtest.h>

#include "platform/mouse_driver.hpp"

namespace lumo {
namespace {

struct Regs {
    int ax = 0, bx = 0, cx = 0, dx = 0;
};

// BX goes in as 0, so a function that does not set it reads back as 0. The driver takes the
// registers by reference and its answers land in r.
Regs call(MouseDriver& m, int ax, int cx = 0, int dx = 0) {
    Regs r{ax, 0, cx, dx};
    m.call(r.ax, r.bx, r.cx, r.dx);
    return r;
}

TEST(MouseDriver, ResetAnswersInstalledAndHidesTheCursor) {
    MouseDriver m;
    m.cursor_counter = 0;
    // Moves the pointer off the centre, so that the position checked below can come only from the
    // reset.
    m.move_to_cell(3, 3);
    Regs r = call(m, 0);
    EXPECT_EQ(r.ax, -1);
    EXPECT_EQ(r.bx, 2);
    EXPECT_FALSE(m.cursor_shown());
    // The middle of the 640 by 200 screen, pixel 320, 100, lies in this cell: 100 / 8 + 1 = 13 and
    // 320 / 8 + 1 = 41.
    EXPECT_EQ(m.row(), 13);
    EXPECT_EQ(m.col(), 41);
}

struct CounterCase {
    const char* name;
    std::vector<int> calls;  // functions 1 (show) and 2 (hide) after a reset
    bool shown;
};

// Hides add up but shows do not. Count a reset as -1 and shown as 0: function 1 adds one and stops
// at 0, function 2 takes one away. Then 1, 1, 2 goes 0, 0, -1 and ends hidden, while 2, 1, 1 goes
// -2, -1, 0 and ends shown.
const CounterCase counter_cases[] = {
    {"reset leaves it hidden", {}, false},
    {"show", {1}, true},
    {"show twice is still one show", {1, 1, 2}, false},
    {"two hides need two shows", {2, 1}, false},
    {"two hides, then two shows", {2, 1, 1}, true},
    {"hide then show after a show", {1, 2, 1}, true},
};

TEST(MouseDriver, CursorCounter) {
    for (const auto& c : counter_cases) {
        SCOPED_TRACE(c.name);
        MouseDriver m;
        call(m, 0);
        for (int f : c.calls) call(m, f);
        EXPECT_EQ(m.cursor_shown(), c.shown);
    }
}

struct StatusCase {
    const char* name;
    int pressed, released;  // buttons pressed, then released, before the first status call
    int first, second;      // BX of two status calls
};

// A button still down is in both answers; one already released is in the first only. With left
// held and right clicked, the first call gives 3 and the second gives left alone.
const StatusCase status_cases[] = {
    {"nothing", 0, 0, 0, 0},
    {"held left", mouse_left, 0, mouse_left, mouse_left},
    {"click between two status calls is seen once", mouse_left, mouse_left, mouse_left, 0},
    {"right click", mouse_right, mouse_right, mouse_right, 0},
    {"both held", mouse_left | mouse_right, 0, 3, 3},
    {"left held, right clicked", mouse_left | mouse_right, mouse_right, 3, mouse_left},
};

TEST(MouseDriver, StatusReportsHeldAndQueuedButtons) {
    for (const auto& c : status_cases) {
        SCOPED_TRACE(c.name);
        MouseDriver m;
        // Zero means no event at all, so the driver is not called with an empty set of buttons.
        if (c.pressed) m.press(c.pressed);
        if (c.released) m.release(c.released);
        EXPECT_EQ(call(m, 3).bx, c.first);
        EXPECT_EQ(call(m, 3).bx, c.second);
    }
}

TEST(MouseDriver, PressSeenHeldIsNotSeenAgainAfterItsRelease) {
    // A button held over one sample and released while nobody samples (a running program)
    // is over: the next status call reports no button.
    MouseDriver m;
    m.press(mouse_left);
    // This call uses up the waiting press; the next one reports the button only because it is
    // still down.
    EXPECT_EQ(call(m, 3).bx, mouse_left);
    EXPECT_EQ(call(m, 3).bx, mouse_left);
    m.release(mouse_left);
    EXPECT_EQ(call(m, 3).bx, 0);
}

TEST(MouseDriver, ResetForgetsPressesButNotHeldButtons) {
    MouseDriver m;
    m.press(mouse_left | mouse_right);
    m.release(mouse_left);
    EXPECT_EQ(call(m, 0).ax, -1);
    EXPECT_FALSE(m.press_waiting());
    // The left click was waiting and went with the reset. Right is still down, so it is reported
    // from the held state.
    EXPECT_EQ(call(m, 3).bx, mouse_right);
}

struct ForgetCase {
    const char* name;
    bool held_too;
    int first, after_release_and_press;  // BX: next status; after release and a new press
};

// Left stays down and right is clicked twice before the forgetting. Without held_too the next
// status still gives left; with it the answer is 0 until left is released and pressed again.
const ForgetCase forget_cases[] = {
    {"held buttons still reported", false, mouse_left, mouse_left},
    {"held buttons up until released", true, 0, mouse_left},
};

TEST(MouseDriver, ForgettingDropsWaitingPresses) {
    for (const auto& c : forget_cases) {
        SCOPED_TRACE(c.name);
        MouseDriver m;
        m.press(mouse_left | mouse_right);
        m.release(mouse_right);
        m.press(mouse_right);
        m.release(mouse_right);
        m.forget_presses(c.held_too);
        EXPECT_FALSE(m.press_waiting());
        EXPECT_EQ(call(m, 3).bx, c.first);
        m.release(mouse_left);
        m.press(mouse_left);
        EXPECT_EQ(call(m, 3).bx, c.after_release_and_press);
    }
}

TEST(MouseDriver, PressesComeOutInOrderWhereTheyWereMade) {
    MouseDriver m;
    const int cells[][3] = {{21, 2, mouse_left}, {21, 8, mouse_left}, {3, 40, mouse_right}};
    for (const auto& [row, col, button] : cells) {
        m.move_to_cell(row, col);
        m.press(button);
        m.release(button);
    }
    // With the pointer now elsewhere, the cells read below must have been stored with each press.
    m.move_to_cell(25, 80);
    for (const auto& [row, col, button] : cells) {
        Regs r = call(m, 3);
        EXPECT_EQ(r.bx, button);
        // Pixels become cells of 8, counted from 1: row 21 covers 160 to 167, and 160 / 8 + 1 =
        // 21.
        EXPECT_EQ(r.dx / 8 + 1, row);
        EXPECT_EQ(r.cx / 8 + 1, col);
    }
    Regs after = call(m, 3);  // then the pointer as it is, no button
    EXPECT_EQ(after.bx, 0);
    EXPECT_EQ(after.dx / 8 + 1, 25);
}

TEST(MouseDriver, QueueKeepsTheFirstPressesWhenFull) {
    MouseDriver m;
    // Four clicks more than the queue holds, each in its own column, so the loop below can tell
    // that the last four were dropped and not the first. The checked columns run up to the limit,
    // which must not pass 80, where move_to_cell clamps.
    for (int i = 0; i < static_cast<int>(mouse_press_queue_limit) + 4; ++i) {
        m.move_to_cell(1, i + 1);
        m.press(mouse_left);
        m.release(mouse_left);
    }
    for (int i = 0; i < static_cast<int>(mouse_press_queue_limit); ++i) {
        Regs r = call(m, 3);
        EXPECT_EQ(r.bx, mouse_left);
        EXPECT_EQ(r.cx / 8 + 1, i + 1);
    }
    EXPECT_EQ(call(m, 3).bx, 0);
}

struct PositionCase {
    const char* name;
    int cx, dx;          // function 4 input
    int x, y, row, col;  // function 3 output
};

// The largest pixels are 80 * 8 - 1 = 639 and 25 * 8 - 1 = 199. Function 3 gives back the pixel
// itself, not the corner of its cell: 637 stays 637 while the column is 637 / 8 + 1 = 80.
const PositionCase position_cases[] = {
    {"start of the screen", 0, 0, 0, 0, 1, 1},
    {"row 11 column 26", 200, 80, 200, 80, 11, 26},
    {"last cell", 632, 192, 632, 192, 25, 80},
    {"clamped to the screen", 900, 500, 639, 199, 25, 80},
    {"negative clamped to 0", -5, -1, 0, 0, 1, 1},
    {"inside a cell", 637, 197, 637, 197, 25, 80},
};

TEST(MouseDriver, MoveAndReadPosition) {
    for (const auto& c : position_cases) {
        SCOPED_TRACE(c.name);
        MouseDriver m;
        call(m, 4, c.cx, c.dx);
        Regs r = call(m, 3);
        EXPECT_EQ(r.cx, c.x);
        EXPECT_EQ(r.dx, c.y);
        EXPECT_EQ(m.row(), c.row);
        EXPECT_EQ(m.col(), c.col);
    }
}

TEST(MouseDriver, MoveToCellClampsToTheScreen) {
    MouseDriver m;
    // Cells count from 1, so column 0 becomes 1, and row 30 becomes 25.
    m.move_to_cell(30, 0);
    EXPECT_EQ(m.row(), 25);
    EXPECT_EQ(m.col(), 1);
}

}  // namespace
}  // namespace lumo
