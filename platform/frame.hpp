// The frame a back end shows for the screen memory.
//
// A frame is the screen memory as seen: the character and attribute of every cell, with the
// text-mode mouse cursor drawn the way the DOS driver draws it (the cell's attribute ANDed
// with 77h and XORed with 77h, the character kept), so the cursor never touches screen memory.
// Pure functions, shared by the terminal and the page.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.hpp"

namespace lumo {

inline constexpr int frame_cells = screen_rows * screen_cols;

// One cell: character in the low byte, attribute in the high byte.
using Frame = std::array<std::uint16_t, frame_cells>;

inline std::uint16_t frame_cell(std::uint8_t ch, std::uint8_t attr) {
    return static_cast<std::uint16_t>(ch | (attr << 8));
}

std::uint8_t mouse_cursor_attr(std::uint8_t attr);

// The frame of the screen memory, with the mouse cursor at (row, col) when it is shown.
Frame compose_frame(const std::array<std::uint8_t, screen_bytes>& video, bool cursor_shown, int row,
                    int col);

}  // namespace lumo
