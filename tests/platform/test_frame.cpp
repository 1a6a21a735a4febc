// The frame of the screen memory that every back end shows: the mouse cursor drawn in it.
#include <gtest/gtest.h>

#include "platform/frame.hpp"

namespace lumo {
namespace {

struct CursorAttrCase {
    std::uint8_t attr, shown;
};

// The DOS text cursor: AND 77h, XOR 77h.
const CursorAttrCase cursor_attr_cases[] = {
    {0x07, 0x70}, {0x70, 0x07}, {0x0F, 0x70}, {0x1F, 0x60},
    {0x00, 0x77}, {0xFF, 0x00}, {0x4E, 0x31},
};

TEST(Frame, MouseCursorAttribute) {
    for (const auto& c : cursor_attr_cases) {
        SCOPED_TRACE(static_cast<int>(c.attr));
        EXPECT_EQ(mouse_cursor_attr(c.attr), c.shown);
    }
}

std::array<std::uint8_t, screen_bytes> video_with(int row, int col, std::uint8_t ch,
                                                  std::uint8_t attr) {
    std::array<std::uint8_t, screen_bytes> v{};
    for (int i = 0; i < screen_bytes; i += 2) v[i] = ' ', v[i + 1] = 0x07;
    v[Platform::offset(row, col)] = ch;
    v[Platform::offset(row, col) + 1] = attr;
    return v;
}

TEST(Frame, CursorDrawnInTheFrameOnly) {
    auto video = video_with(11, 26, 'A', 0x1F);
    auto copy = video;
    Frame f = compose_frame(video, true, 11, 26);
    EXPECT_EQ(f[10 * 80 + 25], frame_cell('A', 0x60));
    EXPECT_EQ(f[0], frame_cell(' ', 0x07));
    EXPECT_EQ(video, copy);
    Frame hidden = compose_frame(video, false, 11, 26);
    EXPECT_EQ(hidden[10 * 80 + 25], frame_cell('A', 0x1F));
}

}  // namespace
}  // namespace lumo
