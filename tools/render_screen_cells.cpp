/*
 * Turns a screen into a grid of cells, each a code-page-437 byte with a VGA attribute, so that
 * pictures, memory dumps and terminal captures end in the same form. Input of a picture's or a
 * dump's exact size is copied byte by byte; other input is read as UTF-8 text with escape
 * sequences. For such text a pen carries the colours set so far, and each glyph stored takes the
 * pen's attribute at that moment. Colours outside the 16 of VGA go to the nearest palette entry.
 */
#include "tools/render_screen_cells.hpp"

#include <array>
#include <optional>
#include <stdexcept>

#include "platform/cp437.hpp"
#include "platform/terminal_colours.hpp"

namespace lumo {
namespace {

constexpr std::size_t header_bytes = 7;
// 25 rows of 80 cells, two bytes each: 25 * 80 * 2 = 4000.
constexpr std::size_t cell_bytes = 4000;
// The 8 ANSI colours in VGA numbers: ANSI orders red before blue.
constexpr std::array<int, 8> vga_of_ansi = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr std::array<int, 6> cube_levels = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

// What the SGR escapes seen so far ask for; -1 is the terminal's default colour.
struct Pen {
    int fg = -1, bg = -1;
    bool bold = false, reverse = false;

    // Bold must brighten the foreground before the swap, so that under reverse the bright colour
    // lands in the background. Foreground 4 with bold and reverse gives f = 12, b = 0, then
    // swapped 12 * 16 + 0 = 192.
    std::uint8_t attr() const {
        int f = fg < 0 ? 7 : fg, b = bg < 0 ? 0 : bg;
        if (bold && f < 8) f += 8;  // an 8-colour terminal shows bright colours in bold
        if (reverse) std::swap(f, b);
        return static_cast<std::uint8_t>((b & 15) * 16 + (f & 15));
    }
};

int vga_of_xterm(int index) {
    // The low three bits are reordered and bit 3 stays as brightness: 9 gives vga_of_ansi[1] + 8 =
    // 12.
    if (index < 16) return vga_of_ansi[static_cast<std::size_t>(index & 7)] + (index & 8);
    if (index < 232) {
        // Three base-6 digits, red first: 208 gives i = 192, digits 5, 2, 0 and so the levels FF,
        // 87, 00.
        int i = index - 16;
        return nearest_vga_colour(cube_levels[static_cast<std::size_t>(i / 36)],
                                  cube_levels[static_cast<std::size_t>((i / 6) % 6)],
                                  cube_levels[static_cast<std::size_t>(i % 6)]);
    }
    // The greys run from 8 at index 232 to 238 at index 255, the highest the caller's mask lets
    // through.
    int level = 8 + (index - 232) * 10;
    return nearest_vga_colour(level, level, level);
}

// One colour given as 38;5;n or 38;2;r;g;b (48 for the background); i is on the 38 or 48.
int extended_colour(const std::vector<int>& p, std::size_t& i) {
    // On return i stands on the last number used, because the loop in apply_sgr adds one more
    // itself.
    if (i + 2 < p.size() && p[i + 1] == 5) {
        i += 2;
        return vga_of_xterm(p[i] & 255);
    }
    if (i + 4 < p.size() && p[i + 1] == 2) {
        i += 4;
        return nearest_vga_colour(p[i - 2], p[i - 1], p[i]);
    }
    i = p.size();  // malformed: the rest of the escape says nothing we can use
    return -1;
}

void apply_sgr(Pen& pen, std::vector<int> p) {
    // An SGR without numbers means a reset, the same as 0.
    if (p.empty()) p.push_back(0);
    for (std::size_t i = 0; i < p.size(); ++i) {
        int v = p[i];
        if (v == 0)
            pen = Pen{};
        else if (v == 1)
            pen.bold = true;
        else if (v == 22)
            pen.bold = false;
        else if (v == 7)
            pen.reverse = true;
        else if (v == 27)
            pen.reverse = false;
        else if (v >= 30 && v <= 37)
            pen.fg = vga_of_ansi[static_cast<std::size_t>(v - 30)];
        else if (v >= 90 && v <= 97)
            pen.fg = vga_of_ansi[static_cast<std::size_t>(v - 90)] + 8;
        else if (v >= 40 && v <= 47)
            pen.bg = vga_of_ansi[static_cast<std::size_t>(v - 40)];
        else if (v >= 100 && v <= 107)
            pen.bg = vga_of_ansi[static_cast<std::size_t>(v - 100)] + 8;
        else if (v == 39)
            pen.fg = -1;
        else if (v == 49)
            pen.bg = -1;
        else if (v == 38)
            pen.fg = extended_colour(p, i);
        else if (v == 48)
            pen.bg = extended_colour(p, i);
    }
}

// Reads one escape sequence starting at text[pos] == ESC; SGR changes the pen, anything else
// (cursor moves, OSC strings) is passed over.
void read_escape(std::string_view text, std::size_t& pos, Pen& pen) {
    ++pos;
    if (pos >= text.size()) return;
    char kind = text[pos++];
    if (kind == ']') {  // OSC: up to BEL or ESC backslash
        while (pos < text.size() && text[pos] != '\a' && text[pos] != '\x1b') ++pos;
        // The two-byte ending needs both steps, ESC here and the backslash below; a BEL needs only
        // the one below.
        if (pos < text.size() && text[pos] == '\x1b') ++pos;
        if (pos < text.size()) ++pos;
        return;
    }
    if (kind != '[') return;
    std::vector<int> params;
    int value = 0;
    bool have = false;
    while (pos < text.size()) {
        char c = text[pos++];
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            have = true;
            // The cap keeps the next multiplication by ten within an int, however many digits
            // follow.
            if (value > 100000) value = 100000;
        } else if (c == ';' || c == ':') {
            params.push_back(have ? value : 0);
            value = 0, have = false;
        } else if (c >= 0x40 && c <= 0x7E) {
            // A last number left empty counts as 0 only after a separator: "1;" gives 1, 0, while
            // no parameters at all leave the list empty for apply_sgr.
            if (have || !params.empty()) params.push_back(have ? value : 0);
            if (c == 'm') apply_sgr(pen, params);
            return;
        }
    }
}

}  // namespace

const Cell& ScreenCells::at(int row, int col) const {
    if (row < 1 || row > rows || col < 1 || col > cols)
        throw std::out_of_range("cell " + std::to_string(row) + "," + std::to_string(col) +
                                " is outside the screen");
    // Rows and columns count from 1, the vector from 0: with 80 columns, row 2 column 1 is cell
    // 80.
    return cells[static_cast<std::size_t>((row - 1) * cols + (col - 1))];
}

Cell& ScreenCells::at(int row, int col) {
    return const_cast<Cell&>(static_cast<const ScreenCells&>(*this).at(row, col));
}

// The text is cut at the right edge, so it can be shorter than count.
std::string ScreenCells::text(int row, int col, int count) const {
    std::string out;
    for (int c = col; c < col + count && c <= cols; ++c) out += static_cast<char>(at(row, c).ch);
    return out;
}

// Cells of the cut-out that fall past the right or bottom edge keep what the constructor gave
// them; a start before row or column 1 throws in at().
ScreenCells ScreenCells::crop(int row, int col, int r, int c) const {
    ScreenCells out(r, c);
    for (int y = 1; y <= r; ++y)
        for (int x = 1; x <= c; ++x)
            if (row + y - 1 <= rows && col + x - 1 <= cols)
                out.at(y, x) = at(row + y - 1, col + x - 1);
    return out;
}

ScreenCells cells_from_screen_bytes(std::string_view bytes) {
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

ScreenCells cells_from_capture(std::string_view capture, int rows, int cols) {
    ScreenCells s(rows, cols);
    Pen pen;
    int row = 1, col = 1;
    std::size_t pos = 0;
    while (pos < capture.size() && row <= rows) {
        char c = capture[pos];
        if (c == '\x1b') {
            read_escape(capture, pos, pen);
        } else if (c == '\n') {
            // The pen is not reset here, so colours carry over to the next row.
            ++row, col = 1, ++pos;
        } else if (c == '\r') {
            ++pos;
        } else {
            std::optional<char32_t> cp = decode_utf8(capture, pos);
            // A byte that does not decode is stepped over alone and shows as '?', which also keeps
            // the loop moving.
            if (!cp) ++pos;
            std::uint8_t byte = '?';
            if (cp && *cp == U' ')
                byte = ' ';
            else if (cp)
                byte = cp437_from_code_point(*cp).value_or('?');
            // Glyphs past the right edge are counted but dropped; they do not wrap to the next
            // row.
            if (col <= cols) s.at(row, col) = Cell{byte, pen.attr()};
            ++col;
        }
    }
    return s;
}

ScreenCells cells_from_any(std::string_view bytes, int rows, int cols) {
    bool picture =
        bytes.size() == header_bytes + cell_bytes && static_cast<std::uint8_t>(bytes[0]) == 0xFD;
    // The given rows and cols apply to captures only; a picture or dump is 25 by 80.
    if (picture || bytes.size() == cell_bytes) return cells_from_screen_bytes(bytes);
    return cells_from_capture(bytes, rows, cols);
}

// Compares squared distances in RGB; on a tie the lower colour number stays, since only a strictly
// smaller distance replaces it.
int nearest_vga_colour(int r, int g, int b) {
    int best = 0, best_distance = -1;
    for (int i = 0; i < 16; ++i) {
        const Rgb& p = vga_palette[static_cast<std::size_t>(i)];
        int d = (p.r - r) * (p.r - r) + (p.g - g) * (p.g - g) + (p.b - b) * (p.b - b);
        if (best_distance < 0 || d < best_distance) best = i, best_distance = d;
    }
    return best;
}

}  // namespace lumo
