// Frames, the mouse cursor, the refresh throttle and where the screen stands.
#include <gtest/gtest.h>

#include "platform/terminal_frame.hpp"

namespace lumo {
namespace {

// The attribute under the pointer and the one mouse_cursor_attr must give for it. 0x1F AND 0x77 is
// 0x17, and XOR 0x77 makes that 0x60. The AND drops bits 3 and 7, so 0x07 and 0x0F both show as
// 0x70.
struct CursorAttrCase {
    std::uint8_t attr, shown;
};

// The DOS text cursor: AND 77h, XOR 77h.
const CursorAttrCase cursor_attr_cases[] = {
    {0x07, 0x70}, {0x70, 0x07}, {0x0F, 0x70}, {0x1F, 0x60},
    {0x00, 0x77}, {0xFF, 0x00}, {0x4E, 0x31},
};

TEST(TerminalFrame, MouseCursorAttribute) {
    for (const auto& c : cursor_attr_cases) {
        // Cast to int because a uint8_t would print as a character in the trace.
        SCOPED_TRACE(static_cast<int>(c.attr));
        EXPECT_EQ(mouse_cursor_attr(c.attr), c.shown);
    }
}

// Row and col count from 1. A cell takes two bytes, the character at the even offset and its
// attribute right after it.
std::array<std::uint8_t, screen_bytes> video_with(int row, int col, std::uint8_t ch,
                                                  std::uint8_t attr) {
    std::array<std::uint8_t, screen_bytes> v{};
    for (int i = 0; i < screen_bytes; i += 2) v[i] = ' ', v[i + 1] = 0x07;
    v[Platform::offset(row, col)] = ch;
    v[Platform::offset(row, col) + 1] = attr;
    return v;
}

TEST(TerminalFrame, CursorDrawnInTheFrameOnly) {
    auto video = video_with(11, 26, 'A', 0x1F);
    auto copy = video;
    Frame f = compose_frame(video, true, 11, 26);
    // Row 11, column 26 counted from 1 is index 10 * 80 + 25, since a frame is indexed by cell and
    // not by byte.
    EXPECT_EQ(f[10 * 80 + 25], frame_cell('A', 0x60));
    EXPECT_EQ(f[0], frame_cell(' ', 0x07));
    // The pointer must stay out of screen memory, or the next frame would start from the altered
    // attribute: 0x60 would turn into 0x17.
    EXPECT_EQ(video, copy);
    Frame hidden = compose_frame(video, false, 11, 26);
    EXPECT_EQ(hidden[10 * 80 + 25], frame_cell('A', 0x1F));
}

TEST(TerminalFrame, ChangedCellsAreTheOnesThatDiffer) {
    auto video = video_with(1, 1, 'x', 0x07);
    Frame a = compose_frame(video, false, 1, 1);
    Frame b = a;
    EXPECT_TRUE(changed_cells(a, b).empty());
    b[0] = frame_cell('x', 0x70);                // colour only
    b[frame_cells - 1] = frame_cell('y', 0x07);  // last cell
    // The indices are expected in ascending order; the first and last cells guard both ends of the
    // scan.
    EXPECT_EQ(changed_cells(a, b), (std::vector<int>{0, frame_cells - 1}));
    // Moving the mouse cursor changes two cells: where it was and where it is.
    Frame c1 = compose_frame(video, true, 5, 5), c2 = compose_frame(video, true, 5, 6);
    EXPECT_EQ(changed_cells(c1, c2), (std::vector<int>{4 * 80 + 4, 4 * 80 + 5}));
}

struct ThrottleCase {
    const char* name;
    bool now;
    double since_s;
    bool due;
};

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
        // The limit is inclusive: 1/60 s is about 0.0167, so 0.016 is held back and exactly 1/60
        // is due. With now set, even 0.0 is due.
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

// A held-back frame shortens the wait to what is left of a 60th: 16.67 - 10 leaves 6.67 ms,
// rounded up to 7 so that the wake-up does not come before the frame is due. A wait already
// shorter than that stays, and the result does not go below 0.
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

// The spare lines and columns are halved, rounding down: 30x90 gives (30 - 25) / 2 = 2 and (90 -
// 80) / 2 = 5. One line or column short of 25x80 clears the flag and leaves both offsets 0.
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

// Terminal cells count from 0 and screen cells from 1: with offsets 2 and 5, terminal cell 6,14 is
// 6 - 2 + 1 = 5 and 14 - 5 + 1 = 10. Positions outside the screen are clamped to its nearest edge.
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
