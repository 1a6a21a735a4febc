// A terminal screen read back from tmux: the text of `capture-pane -p -e -N`, with its SGR
// escape sequences, parsed into rows of cells (glyph, foreground, background, bold, reverse).
// The one reader of captures: the tmux harness reads the terminal's own colours with it, and
// render_screen takes its cells back to VGA attributes.
//
// Malformed input gives a screen all the same: numbers are bounded, an escape cut off at the
// end or of a kind that is no SGR is passed over, a byte that is no part of a UTF-8 character
// shows as "?", controls other than the line end carry no cell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumo::capture {

struct Colour {
    enum Kind { terminal_default, indexed, rgb };
    Kind kind = terminal_default;
    int value = 0;  // palette index 0 to 255, or 0xRRGGBB
    bool operator==(const Colour&) const = default;
    static Colour index(int i) { return {indexed, i}; }
    static Colour direct(int rgb_value) { return {rgb, rgb_value}; }
};

std::string describe(const Colour& c);

struct Cell {
    std::string glyph = " ";  // one character, UTF-8
    Colour fg, bg;
    bool bold = false;
    bool reverse = false;
};

struct Screen {
    int cols = 0;
    std::vector<std::vector<Cell>> rows;  // rows[r - 1][c - 1]

    const Cell& at(int row, int col) const { return rows.at(row - 1).at(col - 1); }
    std::string row_text(int row) const;  // the glyphs of one row, UTF-8
    std::string text() const;             // every row, each ended by "\n"
};

// Parses the capture as one stream (the attributes carry over from line to line); short rows
// are filled with blanks in the terminal's default colours, long ones cut at cols, lines past
// the last row left out.
Screen parse_capture(std::string_view capture, int cols, int rows);

}  // namespace lumo::capture
