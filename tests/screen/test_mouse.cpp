// The mouse layer over the headless driver and over a recording fake: the presence test,
// the registers each operation passes, and the cell a position falls in.
#include <array>
#include <vector>

#include "screen_fixture.hpp"

namespace lumo::testing {
namespace {

// Records every driver call and answers as told: AX of the reset, and fixed status values.
class RecordingPlatform : public HeadlessPlatform {
  public:
    struct Call {
        std::array<int, 4> in;
    };
    std::vector<Call> calls;
    // What the reset leaves in AX. Zero makes the layer take the driver as absent; the cases with
    // -1 and 1 count as present.
    int reset_ax = -1;
    int status_bx = 0, status_cx = 0, status_dx = 0;

    // The registers are recorded before they are overwritten, so a Call holds what the layer
    // passed and not the answer. The reset's answer is in ax by the time the second test reads it,
    // so a reset_ax of 3 would run the status branch as well.
    void mouse_interrupt(int& ax, int& bx, int& cx, int& dx) override {
        calls.push_back({{ax, bx, cx, dx}});
        if (ax == 0) ax = reset_ax, bx = 2;
        if (ax == 3) bx = status_bx, cx = status_cx, dx = status_dx;
    }
};

class MouseLayer : public ScreenTest {
  protected:
    RecordingPlatform rec;
    void SetUp() override {
        ScreenTest::SetUp();
        // From here on the layer talks to rec, so these tests set and check rec and not the
        // fixture's pf.
        m.pf = &rec;
    }
};

struct PresenceCase {
    const char* name;
    bool installed;
    int reset_ax;
    bool present;
    // Without a driver no call is made at all; a reset answered with zero is the single call of
    // its run; a present driver gets all four.
    std::size_t driver_calls;  // after reset, show, move and status
};

class Presence : public MouseLayer, public ::testing::WithParamInterface<PresenceCase> {};

TEST_P(Presence, IsSettledByTheFirstCallAndHoldsForTheRun) {
    const PresenceCase& k = GetParam();
    rec.driver_installed = k.installed;
    rec.reset_ax = k.reset_ax;
    // These values mean both buttons down at row 40 / 8 + 1 = 6, column 80 / 8 + 1 = 11. An absent
    // mouse must still report no button at row 1, column 1, which shows that they did not get
    // through.
    rec.status_bx = 3, rec.status_cx = 80, rec.status_dx = 40;
    mouse_reset(m);
    EXPECT_TRUE(m.mouse_presence_settled);
    EXPECT_EQ(m.mouse_present, k.present);
    mouse_show(m);
    mouse_move_to(m, 11, 26);
    MouseStatus s = mouse_status(m);
    EXPECT_EQ(rec.calls.size(), k.driver_calls);
    if (!k.present) {  // the values pass through untouched: no button is ever reported
        EXPECT_FALSE(s.left);
        EXPECT_FALSE(s.right);
        EXPECT_EQ(s.row, 1);
        EXPECT_EQ(s.col, 1);
        // Four different values, so a register that was changed or swapped would show.
        int ax = 7, bx = 8, cx = 9, dx = 10;
        mouse_call(m, ax, bx, cx, dx);
        EXPECT_EQ((std::array<int, 4>{ax, bx, cx, dx}), (std::array<int, 4>{7, 8, 9, 10}));
    } else {
        EXPECT_TRUE(s.left);
        EXPECT_TRUE(s.right);
        EXPECT_EQ(s.row, 6);
        EXPECT_EQ(s.col, 11);
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, Presence,
                         ::testing::Values(PresenceCase{"no_driver", false, -1, false, 0},
                                           PresenceCase{"reset_answers_zero", true, 0, false, 1},
                                           PresenceCase{"driver_answers", true, -1, true, 4},
                                           PresenceCase{"driver_answers_one", true, 1, true, 4}),
                         CaseName());

// The first reset settles the answer, and while the flag stays set a later reset keeps it without
// asking the driver. Clearing mouse_presence_settled is what makes the next reset test again.
TEST_F(MouseLayer, TheFirstCallOfARunMakesTheTestAgainAfterStartUpUnsettlesIt) {
    rec.driver_installed = false;
    mouse_reset(m);
    EXPECT_FALSE(m.mouse_present);
    rec.driver_installed = true;  // a driver loaded later is not looked for again
    mouse_reset(m);
    EXPECT_FALSE(m.mouse_present);
    EXPECT_TRUE(rec.calls.empty());
    m.mouse_presence_settled = false;  // what start-up does before its reset
    mouse_reset(m);
    EXPECT_TRUE(m.mouse_present);
}

TEST_F(MouseLayer, EachOperationPassesItsRegisters) {
    mouse_reset(m);
    mouse_show(m);
    mouse_hide(m);
    mouse_move_to(m, 11, 26);
    mouse_move_to(m, 25, 80);
    mouse_status(m);
    using R = std::array<int, 4>;
    // The first number is the driver function: 0 reset, 1 show, 2 hide, 4 move, 3 status. A move
    // passes the column in CX and the row in DX, counted from 0 and times 8: row 11, column 26
    // gives (26 - 1) * 8 = 200 and (11 - 1) * 8 = 80. Registers without a use are passed as 0.
    std::vector<R> expected = {R{0, 0, 0, 0},    R{1, 0, 0, 0},     R{2, 0, 0, 0},
                               R{4, 0, 200, 80}, R{4, 0, 632, 192}, R{3, 0, 0, 0}};
    // The counts must match before the loop, which indexes the recorded calls by the expected
    // ones.
    ASSERT_EQ(rec.calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rec.calls[i].in, expected[i]) << i;
}

struct CellCase {
    int cx, dx;
    int row, col;
};

class StatusCell : public MouseLayer, public ::testing::WithParamInterface<CellCase> {};

// Position 4 gives 4 / 8 + 1 = 1.5 and goes up to 2, while 12 gives 2.5 and goes down to 2. Near
// the edge the result can leave the screen: 639 gives 80.875, so column 81, and 199 gives 25.875,
// so row 26.
TEST_P(StatusCell, IsPositionOverEightPlusOneRoundedHalfToEven) {
    mouse_reset(m);
    rec.status_cx = GetParam().cx, rec.status_dx = GetParam().dx;
    MouseStatus s = mouse_status(m);
    EXPECT_EQ(s.row, GetParam().row);
    EXPECT_EQ(s.col, GetParam().col);
}

INSTANTIATE_TEST_SUITE_P(Positions, StatusCell,
                         ::testing::Values(CellCase{0, 0, 1, 1}, CellCase{632, 192, 25, 80},
                                           CellCase{200, 80, 11, 26}, CellCase{3, 3, 1, 1},
                                           // exactly half way: to the even neighbour
                                           CellCase{4, 4, 2, 2}, CellCase{12, 12, 2, 2},
                                           CellCase{20, 20, 4, 4}, CellCase{5, 13, 3, 2},
                                           CellCase{636, 196, 26, 80}, CellCase{639, 199, 26, 81}));

struct ButtonCase {
    int bx;
    bool left, right;
};

class StatusButtons : public MouseLayer, public ::testing::WithParamInterface<ButtonCase> {};

// Other bits are ignored: a BX of 4 reports neither button.
TEST_P(StatusButtons, LeftIsBitZeroAndRightBitOne) {
    mouse_reset(m);
    rec.status_bx = GetParam().bx;
    MouseStatus s = mouse_status(m);
    EXPECT_EQ(s.left, GetParam().left);
    EXPECT_EQ(s.right, GetParam().right);
}

INSTANTIATE_TEST_SUITE_P(Buttons, StatusButtons,
                         ::testing::Values(ButtonCase{0, false, false}, ButtonCase{1, true, false},
                                           ButtonCase{2, false, true}, ButtonCase{3, true, true},
                                           ButtonCase{4, false, false}));

// Each queued click is reported by one status call. The next call still gives its cell but no
// button, so the five reads show two clicks, and the last cell stays once the queue is empty.
TEST_F(ScreenTest, OverTheHeadlessDriverAClickIsSeenOnceAtItsCell) {
    mouse_reset(m);
    mouse_move_to(m, 11, 26);
    MouseStatus s = mouse_status(m);
    EXPECT_EQ(s.row, 11);
    EXPECT_EQ(s.col, 26);
    EXPECT_FALSE(s.left);
    pf.click(25, 80);
    pf.click(3, 40, mouse_left | mouse_right);
    std::vector<std::array<int, 4>> seen;
    for (int i = 0; i < 5; ++i) {
        MouseStatus t = mouse_status(m);
        seen.push_back({t.row, t.col, t.left, t.right});
    }
    std::vector<std::array<int, 4>> expected = {
        {25, 80, 1, 0}, {25, 80, 0, 0}, {3, 40, 1, 1}, {3, 40, 0, 0}, {3, 40, 0, 0}};
    EXPECT_EQ(seen, expected);
}

// Shows and hides are counted, not just switched: after two hides the first show leaves the cursor
// hidden, and the second brings it back.
TEST_F(ScreenTest, OverTheHeadlessDriverShowAndHideKeepTheDriverCount) {
    mouse_reset(m);
    EXPECT_FALSE(pf.mouse.cursor_shown());
    mouse_show(m);
    EXPECT_TRUE(pf.mouse.cursor_shown());
    mouse_hide(m);
    mouse_hide(m);
    mouse_show(m);
    EXPECT_FALSE(pf.mouse.cursor_shown());
    mouse_show(m);
    EXPECT_TRUE(pf.mouse.cursor_shown());
}

}  // namespace
}  // namespace lumo::testing
