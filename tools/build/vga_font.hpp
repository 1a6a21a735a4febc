// The VGA text font for the 256 bytes of code page 437, taken from the Linux console fonts.
//
// No one console font holds every glyph of code page 437, but the VGA fonts of one family
// share their drawing: the glyph of each byte is looked up by its Unicode code point in the
// fonts' Unicode tables, in the order the fonts are given, so later fonts only fill the gaps.
// The fonts are PSF 1 or PSF 2 files, gzip-compressed or plain.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

inline constexpr int glyph_height = 16;

// One glyph: 16 rows of 8 pixels, bit 7 the leftmost.
using Glyph = std::array<std::uint8_t, glyph_height>;

struct VgaFont {
    std::array<Glyph, 256> glyphs{};
    std::vector<int> missing;  // bytes no font had a glyph for (drawn as a hollow box)
};

// Where Debian keeps the console fonts (package console-setup-linux) and the ones we use.
inline const std::string console_font_dir = "/usr/share/consolefonts";
std::vector<std::string> default_font_files(const std::string& dir);

// Throws std::runtime_error naming the file when no font can be read at all.
VgaFont load_vga_font(const std::vector<std::string>& files);

}  // namespace lumo
