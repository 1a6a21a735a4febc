/*
 * Rebuilds a terminal screen from the text of a tmux pane capture and gives its rows back as plain
 * strings. parse_capture walks the bytes once, holding one Pen and one unfinished row. Each SGR
 * sequence goes through apply_sgr into the Pen, and each printed character becomes a cell stamped
 * with the Pen as it is at that moment. Newlines close rows, and the end of the input pads the
 * grid to its full height.
 */
#include "tests/harness/screen_capture.hpp"

#include <cstdio>
#include <cstdlib>

namespace lumo::test {
namespace {

// A default-made Pen is the terminal's reset state, which is why assigning Pen{} carries out SGR
// 0.
struct Pen {
    Colour fg, bg;
    bool bold = false, reverse = false;
};

// An empty field counts as 0, so "1;;31" gives 1, 0, 31, and empty params give a single 0, the
// reset that a bare ESC [ m means.
std::vector<int> sgr_numbers(std::string_view params) {
    std::vector<int> out;
    if (params.empty()) return {0};
    std::string cur;
    for (char c : params) {
        if (c == ';' || c == ':') {
            out.push_back(cur.empty() ? 0 : std::atoi(cur.c_str()));
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur.empty() ? 0 : std::atoi(cur.c_str()));
    return out;
}

// An extended colour (38/48 ; 5 ; n  or  38/48 ; 2 ; r ; g ; b) starting at p[i].
Colour extended(const std::vector<int>& p, std::size_t& i) {
    // i is left on the last number used, since the loop in apply_sgr adds one more: for 38;5;208;1
    // it goes from 0 to 2, and the 1 is then read as bold.
    if (i + 2 < p.size() && p[i + 1] == 5) {
        i += 2;
        return Colour::index(p[i]);
    }
    if (i + 4 < p.size() && p[i + 1] == 2) {
        Colour c = Colour::direct((p[i + 2] << 16) | (p[i + 3] << 8) | p[i + 4]);
        i += 4;
        return c;
    }
    return {};
}

void apply_sgr(Pen& pen, std::string_view params) {
    auto p = sgr_numbers(params);
    for (std::size_t i = 0; i < p.size(); ++i) {
        int n = p[i];
        if (n == 0)
            pen = Pen{};
        else if (n == 1)
            pen.bold = true;
        else if (n == 22)
            pen.bold = false;
        else if (n == 7)
            pen.reverse = true;
        else if (n == 27)
            pen.reverse = false;
        else if (n >= 30 && n <= 37)
            pen.fg = Colour::index(n - 30);
        else if (n >= 90 && n <= 97)
            pen.fg = Colour::index(n - 90 + 8);
        else if (n == 39)
            pen.fg = {};
        else if (n >= 40 && n <= 47)
            pen.bg = Colour::index(n - 40);
        else if (n >= 100 && n <= 107)
            pen.bg = Colour::index(n - 100 + 8);
        else if (n == 49)
            pen.bg = {};
        else if (n == 38)
            pen.fg = extended(p, i);
        else if (n == 48)
            pen.bg = extended(p, i);
    }
}

// Takes the length from the lead byte alone: 0xE2 gives 3. A stray continuation byte counts as 1,
// so the parser still moves forward.
std::size_t utf8_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

}  // namespace

std::string describe(const Colour& c) {
    char buf[32];
    switch (c.kind) {
        case Colour::terminal_default:
            return "default";
        case Colour::indexed:
            std::snprintf(buf, sizeof buf, "index %d", c.value);
            return buf;
        case Colour::rgb:
            std::snprintf(buf, sizeof buf, "#%06X", c.value);
            return buf;
    }
    return "?";
}

std::string Screen::row_text(int row) const {
    std::string out;
    // Rows count from 1; at() throws std::out_of_range for a row outside the grid.
    for (const Cell& c : rows.at(row - 1)) out += c.glyph;
    return out;
}

std::string Screen::text() const {
    std::string out;
    for (int r = 1; r <= static_cast<int>(rows.size()); ++r) out += row_text(r) + "\n";
    return out;
}

Screen parse_capture(std::string_view capture, int cols, int rows) {
    Screen s;
    s.cols = cols;
    Pen pen;
    std::vector<Cell> row;
    auto end_row = [&] {
        // Lines past the last row are dropped. The row is then not cleared, but no later call can
        // push it either.
        if (static_cast<int>(s.rows.size()) >= rows) return;
        row.resize(static_cast<std::size_t>(cols), Cell{});
        s.rows.push_back(row);
        row.clear();
    };
    std::size_t i = 0;
    while (i < capture.size()) {
        unsigned char c = static_cast<unsigned char>(capture[i]);
        if (c == '\n') {
            end_row();
            ++i;
        } else if (c == 0x1B && i + 1 < capture.size() && capture[i + 1] == '[') {
            std::size_t j = i + 2;
            while (j < capture.size() && !(capture[j] >= 0x40 && capture[j] <= 0x7E)) ++j;
            if (j < capture.size() && capture[j] == 'm')
                apply_sgr(pen, capture.substr(i + 2, j - i - 2));
            // Without a final byte j stops at the end of the capture, so i lands past it and the
            // loop ends.
            i = j + 1;
        } else if (c == 0x1B && i + 1 < capture.size() && capture[i + 1] == ']') {
            // An operating-system command (a hyperlink, say): skip to its terminator.
            std::size_t j = i + 2;
            while (j < capture.size() && capture[j] != '\a' &&
                   !(capture[j] == 0x1B && j + 1 < capture.size() && capture[j + 1] == '\\'))
                ++j;
            i = j < capture.size() && capture[j] == '\a' ? j + 1 : j + 2;
        } else if (c < 0x20) {
            ++i;  // other controls carry no cell
        } else {
            std::size_t n = utf8_length(c);
            Cell cell;
            cell.glyph = std::string(capture.substr(i, n));
            cell.fg = pen.fg, cell.bg = pen.bg, cell.bold = pen.bold, cell.reverse = pen.reverse;
            // Characters past the last column are still consumed below, only not stored.
            if (static_cast<int>(row.size()) < cols) row.push_back(cell);
            i += n;
        }
    }
    // Closes a last line that has no newline; after a final newline the row is empty and adds
    // nothing here.
    if (!row.empty()) end_row();
    while (static_cast<int>(s.rows.size()) < rows) end_row();
    return s;
}

}  // namespace lumo::test
