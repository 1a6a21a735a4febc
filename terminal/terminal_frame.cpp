/*
 * Compares frames, times their sending and places the screen in the window, from the arguments
 * alone.
 */
#include "terminal/terminal_frame.hpp"

#include <algorithm>
#include <cmath>

namespace lumo {

std::vector<int> changed_cells(const Frame& before, const Frame& after) {
    std::vector<int> out;
    for (int i = 0; i < frame_cells; ++i)
        if (before[i] != after[i]) out.push_back(i);
    return out;
}

bool frame_due(bool now, double since_last_s) {
    return now || since_last_s >= frame_interval_s;
}

int wait_slice_ms(int wanted_ms, bool frame_pending, double since_last_s) {
    int wanted = std::max(wanted_ms, 0);
    if (!frame_pending) return wanted;
    double left_s = std::max(frame_interval_s - since_last_s, 0.0);
    // Rounded up, so that the wait does not end just before the frame is due: 10 ms after the last
    // frame about 6.67 ms are left, which gives 7.
    return std::min(wanted, static_cast<int>(std::ceil(left_s * 1000.0)));
}

Layout layout_for(int lines, int cols) {
    if (lines < screen_rows || cols < screen_cols) return {false, 0, 0};
    // A window of 30 x 100 gives top 2 and left 10.
    return {true, (lines - screen_rows) / 2, (cols - screen_cols) / 2};
}

CellPos screen_cell_at(const Layout& layout, int y, int x) {
    return {std::clamp(y - layout.top + 1, 1, screen_rows),
            std::clamp(x - layout.left + 1, 1, screen_cols)};
}

}  // namespace lumo
