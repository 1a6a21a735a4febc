// Screen cells drawn as a VGA text screen would show them, written as a PNG file.
//
// Each cell is 9 x 16 pixels, as on the VGA: the ninth column repeats the eighth for the
// line-drawing characters C0h to DFh (so frames join) and is background for the others.
// Attribute bit 7 is a bright background, not blinking, as the terminal back end shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/build/vga_font.hpp"
#include "tools/render_screen_cells.hpp"

namespace lumo {

struct RgbImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // r, g, b for each pixel, row by row
};

inline constexpr int cell_width = 9;

RgbImage render_cells(const ScreenCells& screen, const VgaFont& font, int scale);

// The PNG file of an image (8-bit RGB, zlib-compressed). Throws std::runtime_error when the
// file cannot be written.
std::string encode_png(const RgbImage& image);
void write_png(const std::string& path, const RgbImage& image);

}  // namespace lumo
