// When a terminal sends a frame (platform/frame.hpp), and where it stands in the window.
//
// Only cells that differ from the frame last sent go to the terminal, at most about 60 times
// a second unless a handled key asks for the screen at once. Pure functions.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/frame.hpp"

namespace lumo {

inline constexpr double frame_interval_s = 1.0 / 60.0;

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
