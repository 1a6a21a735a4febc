// How the 16 VGA text colours are shown on a terminal of a given colour depth.
//
// An attribute byte is background x 16 + foreground; bit 7 is taken as a plain background
// colour 8 to 15 (no blinking). Where the terminal can show exact colours (24-bit colour, or
// palette entries it lets us redefine) the VGA palette is shown exactly; otherwise each colour
// becomes the nearest the terminal has, and an 8-colour terminal shows bright foregrounds in
// bold. There a label too close to its background as the terminal shows it (white on green or
// cyan, yellow on brown: a contrast ratio below 3 in xterm's default palette) is drawn black,
// or white where black is no better. Pure functions: no terminal is needed to call them.
#pragma once

#include <array>
#include <cstdint>

#include "platform/vga_palette.hpp"

namespace lumo {

enum class ColourMode {
    monochrome,  // no colours: bold and reverse only
    eight,       // 8 colours, bold for bright foregrounds
    sixteen,     // the 16 ANSI colours
    indexed256,  // the xterm 256-colour palette, nearest entries
    changeable,  // palette entries redefined to the exact VGA colours
    direct,      // 24-bit colour numbers
};

ColourMode choose_colour_mode(int colors, bool can_change_color, bool direct_rgb);

// First palette entry redefined in changeable mode: above the 16 ANSI colours when the
// terminal has room, so the user's own colours stay as they were.
int changeable_base(int colors);

// A colour level 0 to 255 in the 0 to 1000 scale of init_color, rounded up: terminals turn it
// back into 0 to 255 rounding down, and must get the same level again.
int curses_level(int level);

// The ANSI colour number (0 to 15) of a VGA colour: VGA orders blue before red.
int vga_to_ansi(int vga);

// The entry of the xterm 256-colour palette (16 to 255) nearest to a colour.
int nearest_xterm_colour(Rgb c);
Rgb xterm_colour(int index);

// What the terminal is asked to show for one attribute.
struct CellStyle {
    int fg = 0, bg = 0;  // terminal colour numbers (24-bit values in direct mode)
    bool bold = false;
    bool reverse = false;
    bool operator==(const CellStyle&) const = default;
};

CellStyle style_for(std::uint8_t attr, ColourMode mode, int colors);

// xterm's default colours 0 to 15: what an 8-colour terminal most likely shows (Debian's xterm
// with TERM=xterm), colours 8 to 15 for a bold foreground.
inline constexpr std::array<Rgb, 16> xterm_default_palette = {{
    {0x00, 0x00, 0x00},
    {0xCD, 0x00, 0x00},
    {0x00, 0xCD, 0x00},
    {0xCD, 0xCD, 0x00},
    {0x00, 0x00, 0xEE},
    {0xCD, 0x00, 0xCD},
    {0x00, 0xCD, 0xCD},
    {0xE5, 0xE5, 0xE5},
    {0x7F, 0x7F, 0x7F},
    {0xFF, 0x00, 0x00},
    {0x00, 0xFF, 0x00},
    {0xFF, 0xFF, 0x00},
    {0x5C, 0x5C, 0xFF},
    {0xFF, 0x00, 0xFF},
    {0x00, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};
// The contrast ratio of two colours, 1 to 21, by their relative luminance (sRGB), as the
// accessibility guidelines of the web measure it.
double contrast_ratio(Rgb a, Rgb b);
// The least a label's contrast with its background may be on an 8-colour terminal.
inline constexpr double least_label_contrast = 3.0;

// The terminal colour number that stands for VGA colour vga.
int terminal_colour(int vga, ColourMode mode, int colors);

// Colour pairs: one per attribute (or per 8 x 8 combination on an 8-colour terminal).
// Pair 0 is the terminal's own default and cannot be redefined, so keys are shifted up by one
// where there are enough pairs; otherwise key 0 (black on black) borrows the pair of another
// foreground on black, which differs only in the colour of a glyph nobody could read anyway.
int pair_key(std::uint8_t attr, ColourMode mode);
int pair_number(int key, ColourMode mode, int color_pairs);
// The key a pair number was made for, and an attribute with that key's colours.
int pair_key_of(int pair, ColourMode mode, int color_pairs);
std::uint8_t key_attr(int key, ColourMode mode);

}  // namespace lumo
