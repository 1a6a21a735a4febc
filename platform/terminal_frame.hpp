// The frame a terminal shows for the screen memory, and when to send it.
//
// A frame is the screen memory as seen: the character and attribute of every cell, with the
// text-mode mouse cursor drawn the way the DOS driver draws it (the cell's attribute ANDed
// with 77h and XORed with 77h, the character kept), so the cursor never touches screen memory.
// Only cells that differ from the frame last sent go to the terminal, at most about 60 times
// a second unless a handled key asks for the screen at once. Pure functions.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/platform.hpp"

namespace lumo {

inline constexpr int frame_cells = screen_rows * screen_cols;
inline constexpr double frame_interval_s = 1.0 / 60.0;

// One cell: character in the low byte, attribute in the high byte.
using Frame = std::array<std::uint16_t, frame_cells>;

inline std::uint16_t frame_cell(std::uint8_t ch, std::uint8_t attr) {
    return static_cast<std::uint16_t>(ch | (attr << 8));
}

std::uint8_t mouse_cursor_attr(std::uint8_t attr);

// The frame of the screen memory, with the mouse cursor at (row, col) when it is shown.
Frame compose_frame(const std::array<std::uint8_t, screen_bytes>& video, bool cursor_shown, int row,
                    int col);

// Indexes (row * 80 + col, from 0) of the cells that differ.
std::vector<int> changed_cells(const Frame& before, const Frame& after);

// Whether a frame goes out now: at once when asked, otherwise once the interval has passed.
bool frame_due(bool now, double since_last_s);
// How long a wait may sleep before it must wake to send a held-back frame.
int wait_slice_ms(int wanted_ms, bool frame_pending, double since_last_s);

// Where the 80 x 25 screen stands in a terminal of lines x cols: centred when the terminal is
// larger; fits is false when it is smaller, and a message is shown instead.
struct Layout {
    bool fits = true;
    int top = 0, left = 0;  // terminal cell of row 1, column 1 (from 0)
    bool operator==(const Layout&) const = default;
};
Layout layout_for(int lines, int cols);

// The screen cell (from 1, clamped to the screen) under a terminal cell (from 0).
struct CellPos {
    int row = 1, col = 1;
    bool operator==(const CellPos&) const = default;
};
CellPos screen_cell_at(const Layout& layout, int y, int x);

}  // namespace lumo
