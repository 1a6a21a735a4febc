// Which cells a terminal sends, the refresh throttle and where the screen stands.
#include <gtest/gtest.h>

#include "terminal/terminal_frame.hpp"

namespace lumo {
namespace {

// Cells are numbered row by row from 0, and the result lists them in ascending order. Equal frames
// give an empty list, so there is nothing to send.
TEST(TerminalFrame, ChangedCellsAreTheOnesThatDiffer) {
    Frame a{};
    a.fill(frame_cell(' ', 0x07));
    Frame b = a;
    EXPECT_TRUE(changed_cells(a, b).empty());
    b[0] = frame_cell('x', 0x70);                // colour only
    b[frame_cells - 1] = frame_cell('y', 0x07);  // last cell
    EXPECT_EQ(changed_cells(a, b), (std::vector<int>{0, frame_cells - 1}));
    // Moving the mouse cursor changes two cells: where it was and where it is.
    std::array<std::uint8_t, screen_bytes> video{};
    Frame c1 = compose_frame(video, true, 5, 5), c2 = compose_frame(video, true, 5, 6);
    // compose_frame counts rows and columns from 1, the frame's index from 0: row 5, column 5 is 4
    // * 80 + 4 = 324, and column 6 is 325.
    EXPECT_EQ(changed_cells(c1, c2), (std::vector<int>{4 * 80 + 4, 4 * 80 + 5}));
}

struct ThrottleCase {
    const char* name;
    bool now;
    double since_s;
    bool due;
};

// The first flag overrides the elapsed time, so even 0.0 s is due. Otherwise the limit is
// inclusive: exactly 1/60 s (about 0.01667) is due, while 0.016 is not.
const ThrottleCase throttle_cases[] = {
    {"after a key: at once", true, 0.0, true},
    {"right after a frame: held back", false, 0.001, false},
    {"just under a 60th", false, 0.016, false},
    {"a 60th later", false, 1.0 / 60.0, true},
    {"long after", false, 2.0, true},
};

TEST(TerminalFrame, FrameDue) {
    for (const auto& c : throttle_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frame_due(c.now, c.since_s), c.due);
    }
}

struct SliceCase {
    const char* name;
    int wanted_ms;
    bool pending;
    double since_s;
    int slice_ms;
};

// With a frame held back the wait ends when that frame falls due: 16.67 ms less the 10 already
// gone is 6.67, rounded up to 7. Rounding down would wake before frame_due agrees. The result
// stays between 0 and the wanted wait.
const SliceCase slice_cases[] = {
    {"nothing held back: the whole wait", 500, false, 0.0, 500},
    {"a frame held back: wake for it", 500, true, 0.010, 7},
    {"held back and already due", 500, true, 0.5, 0},
    {"short wait stays short", 3, true, 0.0, 3},
    {"negative wait", -5, false, 0.0, 0},
};

TEST(TerminalFrame, WaitSlice) {
    for (const auto& c : slice_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wait_slice_ms(c.wanted_ms, c.pending, c.since_s), c.slice_ms);
    }
}

struct LayoutCase {
    int lines, cols;
    Layout layout;
};

// Both dimensions must reach 25 by 80, or the flag is false and the margins are 0. The margins are
// half the spare space: 30 by 90 gives 5 / 2 = 2 and 10 / 2 = 5. An odd spare cell goes to the far
// side, so 26 by 81 keeps 0 and 0.
const LayoutCase layout_cases[] = {
    {25, 80, {true, 0, 0}}, {24, 80, {false, 0, 0}}, {25, 79, {false, 0, 0}},
    {30, 90, {true, 2, 5}}, {26, 81, {true, 0, 0}},  {50, 200, {true, 12, 60}},
};

TEST(TerminalFrame, LayoutInTheTerminal) {
    for (const auto& c : layout_cases) {
        SCOPED_TRACE(std::to_string(c.lines) + "x" + std::to_string(c.cols));
        EXPECT_EQ(layout_for(c.lines, c.cols), c.layout);
    }
}

struct CellAtCase {
    Layout layout;
    int y, x;
    CellPos cell;
};

// The margin is taken off and 1 added: y 6, x 14 with margins 2 and 5 gives 5, 10. Positions
// outside the screen are clamped to its nearest edge: 40, 100 would be 39, 96 and becomes 25, 80.
const CellAtCase cell_at_cases[] = {
    {{true, 0, 0}, 0, 0, {1, 1}}, {{true, 0, 0}, 24, 79, {25, 80}},
    {{true, 2, 5}, 2, 5, {1, 1}}, {{true, 2, 5}, 6, 14, {5, 10}},
    {{true, 2, 5}, 0, 0, {1, 1}}, {{true, 2, 5}, 40, 100, {25, 80}},
};

TEST(TerminalFrame, ScreenCellUnderTheTerminalCell) {
    for (const auto& c : cell_at_cases) {
        SCOPED_TRACE(std::to_string(c.y) + "," + std::to_string(c.x));
        EXPECT_EQ(screen_cell_at(c.layout, c.y, c.x), c.cell);
    }
}

}  // namespace
}  // namespace lumo
