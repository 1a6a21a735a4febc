// A text screen read back as cells, from the files and captures a person can make of it.
//
// Three sources give the same grid of code-page-437 characters and VGA attributes:
//   - a picture file (7-byte header, then character and attribute of every cell),
//   - a bare 4000-byte dump of the screen memory,
//   - the text `tmux capture-pane -e -p -N` prints: UTF-8 glyphs with SGR escapes, whatever
//     colour depth the terminal back end chose (8, 16, 256 or 24-bit colours).
// Colours seen in a capture are taken back to the nearest of the 16 VGA colours, so the
// attribute of a cell reads as the program wrote it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 7;
    bool operator==(const Cell&) const = default;
};

struct ScreenCells {
    int rows = 0, cols = 0;
    std::vector<Cell> cells;  // row by row, from row 1, column 1

    ScreenCells() = default;
    ScreenCells(int r, int c) : rows(r), cols(c), cells(static_cast<std::size_t>(r * c)) {}
    // Rows and columns from 1, as on the screen.
    const Cell& at(int row, int col) const;
    Cell& at(int row, int col);
    // The code-page-437 characters of one row from col, count cells long.
    std::string text(int row, int col, int count) const;
    // The rows x cols block whose first cell is (row, col).
    ScreenCells crop(int row, int col, int r, int c) const;
};

// A picture file or a bare screen dump: 4000 bytes of cells, with or without the header.
// Throws std::runtime_error when the bytes are neither.
ScreenCells cells_from_screen_bytes(std::string_view bytes);

// The lines of a tmux capture with escapes. Cells the capture leaves out (trimmed line ends,
// missing lines) are blanks in light grey on black; glyphs outside code page 437 read as "?".
ScreenCells cells_from_capture(std::string_view capture, int rows, int cols);

// Whatever the bytes are: a picture or dump when they have that shape, a capture otherwise.
ScreenCells cells_from_any(std::string_view bytes, int rows, int cols);

// The VGA colour (0 to 15) nearest to an RGB colour.
int nearest_vga_colour(int r, int g, int b);

}  // namespace lumo
