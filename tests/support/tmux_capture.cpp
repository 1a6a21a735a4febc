#include "tests/support/tmux_capture.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/cp437.hpp"

namespace lumo::capture {
namespace {

constexpr int largest_number = 100000;  // an SGR number past this says nothing more

struct Pen {
    Colour fg, bg;
    bool bold = false, reverse = false;
};

// An extended colour (38/48 ; 5 ; n  or  38/48 ; 2 ; r ; g ; b) whose 38 or 48 is p[i]; a
// malformed one ends the escape, since what follows it cannot be told apart.
Colour extended(const std::vector<int>& p, std::size_t& i) {
    if (i + 2 < p.size() && p[i + 1] == 5) {
        i += 2;
        return Colour::index(p[i] & 255);
    }
    if (i + 4 < p.size() && p[i + 1] == 2) {
        Colour c =
            Colour::direct(((p[i + 2] & 255) << 16) | ((p[i + 3] & 255) << 8) | (p[i + 4] & 255));
        i += 4;
        return c;
    }
    i = p.size();
    return {};
}

void apply_sgr(Pen& pen, std::vector<int> p) {
    if (p.empty()) p.push_back(0);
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

// A control sequence after ESC [ at pos: its numbers, up to its final byte; an SGR changes
// the pen. Cut off at the end of the text, it is passed over.
void read_control_sequence(std::string_view text, std::size_t& pos, Pen& pen) {
    std::vector<int> params;
    int value = 0;
    bool have = false;
    while (pos < text.size()) {
        char c = text[pos++];
        if (c >= '0' && c <= '9') {
            value = std::min(value * 10 + (c - '0'), largest_number);
            have = true;
        } else if (c == ';' || c == ':') {
            params.push_back(have ? value : 0);
            value = 0, have = false;
        } else if (c >= 0x40 && c <= 0x7E) {
            if (have || !params.empty()) params.push_back(have ? value : 0);
            if (c == 'm') apply_sgr(pen, params);
            return;
        }
    }
}

// An operating-system command (a hyperlink, say) after ESC ]: up to BEL or ESC backslash.
void skip_os_command(std::string_view text, std::size_t& pos) {
    while (pos < text.size()) {
        if (text[pos] == '\a') {
            ++pos;
            return;
        }
        if (text[pos] == '\x1b' && pos + 1 < text.size() && text[pos + 1] == '\\') {
            pos += 2;
            return;
        }
        ++pos;
    }
}

// The escape at text[pos] == ESC, whatever its kind.
void read_escape(std::string_view text, std::size_t& pos, Pen& pen) {
    ++pos;
    if (pos >= text.size()) return;
    char kind = text[pos++];
    if (kind == '[') return read_control_sequence(text, pos, pen);
    if (kind == ']') return skip_os_command(text, pos);
    // ESC, intermediates (a character set chosen: ESC ( B), then one final byte.
    if (kind >= 0x20 && kind <= 0x2F) {
        while (pos < text.size() && text[pos] >= 0x20 && text[pos] <= 0x2F) ++pos;
        if (pos < text.size()) ++pos;
    }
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
        if (static_cast<int>(s.rows.size()) >= rows) return;
        row.resize(static_cast<std::size_t>(cols), Cell{});
        s.rows.push_back(row);
        row.clear();
    };
    std::size_t i = 0;
    while (i < capture.size()) {
        auto c = static_cast<unsigned char>(capture[i]);
        if (c == '\n') {
            end_row();
            ++i;
        } else if (c == 0x1B) {
            read_escape(capture, i, pen);
        } else if (c < 0x20 || c == 0x7F) {
            ++i;  // other controls carry no cell
        } else {
            std::size_t at = i;
            std::optional<char32_t> cp = decode_utf8(capture, i);
            Cell cell;
            if (cp)
                cell.glyph = std::string(capture.substr(at, i - at));
            else
                cell.glyph = "?", i = at + 1;
            cell.fg = pen.fg, cell.bg = pen.bg, cell.bold = pen.bold, cell.reverse = pen.reverse;
            if (static_cast<int>(row.size()) < cols) row.push_back(cell);
        }
    }
    if (!row.empty()) end_row();
    while (static_cast<int>(s.rows.size()) < rows) end_row();
    return s;
}

}  // namespace lumo::capture
