/*
 * Turns raw screen bytes or a terminal capture into a ScreenCells grid. Raw bytes are copied pair
 * by pair, while a capture is first parsed into terminal cells, whose glyphs and colours are then
 * translated back into code-page bytes and VGA attributes. A cell's colours go from attr_of
 * through vga_of, which settles palette indexes in vga_of_xterm and 24-bit values in
 * nearest_vga_colour. Rows and columns count from 1 throughout, and the accessors reach the cells
 * through the bounds-checked at.
 */
#include "tools/render_screen_cells.hpp"

#include <array>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/cp437.hpp"
#include "platform/vga_palette.hpp"
#include "tests/support/tmux_capture.hpp"

namespace lumo {
namespace {

constexpr std::size_t header_bytes = 7;
constexpr std::size_t cell_bytes = 4000;
// The 8 ANSI colours in VGA numbers: ANSI orders red before blue.
constexpr std::array<int, 8> vga_of_ansi = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr std::array<int, 6> cube_levels = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

// Indexes 0 to 15 are the ANSI colours, with bit 3 as brightness: 9 gives vga_of_ansi[1] + 8 = 12.
// From 16 on comes a 6 x 6 x 6 cube: 208 is 192 past its start, so levels 5, 2, 0, or FF 87 00.
// From 232 on come greys, 8 to 238 in steps of 10.
int vga_of_xterm(int index) {
    if (index < 16) return vga_of_ansi[static_cast<std::size_t>(index & 7)] + (index & 8);
    if (index < 232) {
        int i = index - 16;
        return nearest_vga_colour(cube_levels[static_cast<std::size_t>(i / 36)],
                                  cube_levels[static_cast<std::size_t>((i / 6) % 6)],
                                  cube_levels[static_cast<std::size_t>(i % 6)]);
    }
    int level = 8 + (index - 232) * 10;
    return nearest_vga_colour(level, level, level);
}

// The VGA colour a terminal colour stands for; the terminal's default is light grey ink
// on black paper.
int vga_of(const capture::Colour& c, int default_vga) {
    switch (c.kind) {
        case capture::Colour::indexed:
            return vga_of_xterm(c.value & 255);
        case capture::Colour::rgb:
            return nearest_vga_colour((c.value >> 16) & 255, (c.value >> 8) & 255, c.value & 255);
        case capture::Colour::terminal_default:
            break;
    }
    return default_vga;
}

std::uint8_t attr_of(const capture::Cell& cell) {
    int f = vga_of(cell.fg, 7), b = vga_of(cell.bg, 0);
    if (cell.bold && f < 8) f += 8;  // an 8-colour terminal shows bright colours in bold
    // The swap comes after the bold step, so reversed text carries its brightness into the
    // background: bold default colours are 15 on 0, then 0 on 15, attribute F0h.
    if (cell.reverse) std::swap(f, b);
    return static_cast<std::uint8_t>((b & 15) * 16 + (f & 15));
}

}  // namespace

const Cell& ScreenCells::at(int row, int col) const {
    if (row < 1 || row > rows || col < 1 || col > cols)
        throw std::out_of_range("cell " + std::to_string(row) + "," + std::to_string(col) +
                                " is outside the screen");
    // Row 2, column 1 of an 80-column grid is element 80.
    return cells[static_cast<std::size_t>((row - 1) * cols + (col - 1))];
}

Cell& ScreenCells::at(int row, int col) {
    return const_cast<Cell&>(static_cast<const ScreenCells&>(*this).at(row, col));
}

std::string ScreenCells::text(int row, int col, int count) const {
    std::string out;
    for (int c = col; c < col + count && c <= cols; ++c) out += static_cast<char>(at(row, c).ch);
    return out;
}

// Cells past the bottom or right edge stay blank, light grey on black, so the result keeps its
// full size when the block overhangs. A row or column below 1 makes at throw.
ScreenCells ScreenCells::crop(int row, int col, int r, int c) const {
    ScreenCells out(r, c);
    for (int y = 1; y <= r; ++y)
        for (int x = 1; x <= c; ++x)
            if (row + y - 1 <= rows && col + x - 1 <= cols)
                out.at(y, x) = at(row + y - 1, col + x - 1);
    return out;
}

ScreenCells cells_from_screen_bytes(std::string_view bytes) {
    // The length is not enough for a picture: 4007 bytes that do not begin with FDh are refused.
    if (bytes.size() == header_bytes + cell_bytes && static_cast<std::uint8_t>(bytes[0]) == 0xFD) {
        bytes.remove_prefix(header_bytes);
    } else if (bytes.size() != cell_bytes) {
        throw std::runtime_error("not a screen: " + std::to_string(bytes.size()) +
                                 " bytes, a picture has 4007 and a dump 4000");
    }
    ScreenCells s(25, 80);
    for (std::size_t i = 0; i < s.cells.size(); ++i) {
        s.cells[i].ch = static_cast<std::uint8_t>(bytes[2 * i]);
        s.cells[i].attr = static_cast<std::uint8_t>(bytes[2 * i + 1]);
    }
    return s;
}

ScreenCells cells_from_capture(std::string_view text, int rows, int cols) {
    // parse_capture takes the columns before the rows, the reverse of this function.
    capture::Screen seen = capture::parse_capture(text, cols, rows);
    ScreenCells s(rows, cols);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            const capture::Cell& cell = seen.at(r, c);
            std::size_t pos = 0;
            std::optional<char32_t> cp = decode_utf8(cell.glyph, pos);
            std::uint8_t byte = cp && *cp == U' ' ? ' ' : '?';
            if (cp && *cp != U' ') byte = cp437_from_code_point(*cp).value_or('?');
            s.at(r, c) = Cell{byte, attr_of(cell)};
        }
    return s;
}

// The given size matters only for a capture; a picture or dump is 25 x 80 whatever the caller
// asks.
ScreenCells cells_from_any(std::string_view bytes, int rows, int cols) {
    bool picture =
        bytes.size() == header_bytes + cell_bytes && static_cast<std::uint8_t>(bytes[0]) == 0xFD;
    if (picture || bytes.size() == cell_bytes) return cells_from_screen_bytes(bytes);
    return cells_from_capture(bytes, rows, cols);
}

int nearest_vga_colour(int r, int g, int b) {
    int best = 0, best_distance = -1;
    for (int i = 0; i < 16; ++i) {
        const Rgb& p = vga_palette[static_cast<std::size_t>(i)];
        int d = (p.r - r) * (p.r - r) + (p.g - g) * (p.g - g) + (p.b - b) * (p.b - b);
        // The strict comparison leaves a tie with the lower colour number.
        if (best_distance < 0 || d < best_distance) best = i, best_distance = d;
    }
    return best;
}

}  // namespace lumo
