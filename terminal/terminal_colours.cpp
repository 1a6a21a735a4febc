#include "terminal/terminal_colours.hpp"

#include <algorithm>
#include <cmath>

namespace lumo {
namespace {

constexpr std::array<int, 8> ansi_of_vga = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr std::array<int, 6> cube_levels = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

double relative_luminance(Rgb c) {
    auto linear = [](int level) {
        double v = level / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// An 8-colour terminal's foreground f (0 to 7) on background b, shown plain or bold (which
// xterm shows in the bright colour f + 8): whether both keep a label legible. A foreground of
// the background's own colour can only be meant bold (dark grey on black): only that counts.
bool legible_on_eight_colours(int f, int b) {
    const auto& p = xterm_default_palette;
    double plain = contrast_ratio(p[static_cast<std::size_t>(f)], p[static_cast<std::size_t>(b)]);
    double bold =
        contrast_ratio(p[static_cast<std::size_t>(f + 8)], p[static_cast<std::size_t>(b)]);
    return (f == b || plain >= least_label_contrast) && bold >= least_label_contrast;
}

int distance(Rgb a, Rgb b) {
    int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

}  // namespace

double contrast_ratio(Rgb a, Rgb b) {
    double la = relative_luminance(a), lb = relative_luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

ColourMode choose_colour_mode(int colors, bool can_change_color, bool direct_rgb) {
    // The RGB flag alone is not trusted: colour numbers are RGB values only past the palette.
    if (colors >= 0x1000000 || (direct_rgb && colors > 256)) return ColourMode::direct;
    if (colors >= 16 && can_change_color) return ColourMode::changeable;
    if (colors >= 256) return ColourMode::indexed256;
    if (colors >= 16) return ColourMode::sixteen;
    if (colors >= 8) return ColourMode::eight;
    return ColourMode::monochrome;
}

int curses_level(int level) {
    return (level * 1000 + 254) / 255;
}

int changeable_base(int colors) {
    return colors >= 32 ? 16 : 0;
}

int vga_to_ansi(int vga) {
    return ansi_of_vga[vga & 7] + (vga & 8);
}

Rgb xterm_colour(int index) {
    if (index < 16) {
        // Only the cube and the grey ramp are fixed; the first 16 depend on the terminal.
        return vga_palette[static_cast<std::size_t>(vga_to_ansi(index))];
    }
    if (index < 232) {
        int i = index - 16;
        return {cube_levels[i / 36], cube_levels[(i / 6) % 6], cube_levels[i % 6]};
    }
    int level = 8 + (index - 232) * 10;
    return {level, level, level};
}

int nearest_xterm_colour(Rgb c) {
    int best = 16;
    for (int i = 17; i < 256; ++i)
        if (distance(xterm_colour(i), c) < distance(xterm_colour(best), c)) best = i;
    return best;
}

int terminal_colour(int vga, ColourMode mode, int colors) {
    const Rgb& rgb = vga_palette[static_cast<std::size_t>(vga & 15)];
    switch (mode) {
        case ColourMode::direct:
            return (rgb.r << 16) | (rgb.g << 8) | rgb.b;
        case ColourMode::changeable:
            return changeable_base(colors) + (vga & 15);
        case ColourMode::indexed256:
            return nearest_xterm_colour(rgb);
        case ColourMode::sixteen:
            return vga_to_ansi(vga);
        case ColourMode::eight:
        case ColourMode::monochrome:
            return vga_to_ansi(vga & 7);
    }
    return 0;
}

CellStyle style_for(std::uint8_t attr, ColourMode mode, int colors) {
    int fg = attr & 15, bg = attr >> 4;
    CellStyle s;
    if (mode == ColourMode::monochrome) {
        s.bold = fg >= 8;
        s.reverse = bg != 0;
        return s;
    }
    s.fg = terminal_colour(fg, mode, colors);
    s.bg = terminal_colour(bg, mode, colors);
    s.bold = mode == ColourMode::eight && fg >= 8;
    // Decided by the colours a pair holds alone (fg & 7, bg & 7), so that the attributes
    // sharing a pair agree on it: black when it reads, else white (bold, the brightest).
    if (mode == ColourMode::eight && !legible_on_eight_colours(s.fg, s.bg)) {
        bool black = contrast_ratio(xterm_default_palette[0],
                                    xterm_default_palette[static_cast<std::size_t>(s.bg)]) >=
                     least_label_contrast;
        s.fg = black ? 0 : 7;
        s.bold = !black;
    }
    return s;
}

int pair_key(std::uint8_t attr, ColourMode mode) {
    if (mode == ColourMode::eight) return ((attr >> 4) & 7) * 8 + (attr & 7);
    return attr;
}

namespace {
int key_count(ColourMode mode) {
    return mode == ColourMode::eight ? 64 : 256;
}
}  // namespace

int pair_number(int key, ColourMode mode, int color_pairs) {
    if (mode == ColourMode::monochrome) return 0;
    if (color_pairs > key_count(mode)) return key + 1;
    if (key != 0) return key;
    return mode == ColourMode::eight ? 7 : 8;  // light grey, dark grey on black
}

int pair_key_of(int pair, ColourMode mode, int color_pairs) {
    if (mode == ColourMode::monochrome) return 0;
    return color_pairs > key_count(mode) ? pair - 1 : pair;
}

std::uint8_t key_attr(int key, ColourMode mode) {
    if (mode == ColourMode::eight) return static_cast<std::uint8_t>(((key / 8) << 4) | (key % 8));
    return static_cast<std::uint8_t>(key);
}

}  // namespace lumo
