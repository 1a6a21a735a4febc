/*
 * Packs the screen memory's byte pairs into 16-bit cells, then rebuilds the one under the mouse
 * cursor from the same bytes.
 */
#include "platform/frame.hpp"

namespace lumo {

std::uint8_t mouse_cursor_attr(std::uint8_t attr) {
    // 1Fh becomes 17h, then 60h: bits 3 and 7 always come out clear.
    return static_cast<std::uint8_t>((attr & 0x77) ^ 0x77);
}

Frame compose_frame(const std::array<std::uint8_t, screen_bytes>& video, bool cursor_shown, int row,
                    int col) {
    Frame f{};
    for (int i = 0; i < frame_cells; ++i) f[i] = frame_cell(video[2 * i], video[2 * i + 1]);
    // A position off the screen draws no cursor, so the index stays inside the frame.
    if (cursor_shown && row >= 1 && row <= screen_rows && col >= 1 && col <= screen_cols) {
        int i = (row - 1) * screen_cols + (col - 1);
        f[i] = frame_cell(video[2 * i], mouse_cursor_attr(video[2 * i + 1]));
    }
    return f;
}

}  // namespace lumo
