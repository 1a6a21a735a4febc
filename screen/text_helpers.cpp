/*
 * Fits text and numbers into fields of a fixed width and writes code page 437 bytes into the video
 * cells. The align functions strip outer spaces, then cut or pad to exactly n characters; a
 * negative n counts as zero. print_at moves the print position, draws in the current attribute and
 * leaves the position just after the text.
 */
#include <string>

#include "platform/platform.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

std::string trimmed(const std::string& text) {
    auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string right_align(const std::string& text, int n) {
    std::string t = trimmed(text);
    auto width = static_cast<std::size_t>(n < 0 ? 0 : n);
    // Too long a text loses its start here: "12345" in 3 becomes "345", where left_align keeps
    // "123".
    if (t.size() >= width) return t.substr(t.size() - width);
    return std::string(width - t.size(), ' ') + t;
}

std::string left_align(const std::string& text, int n) {
    std::string t = trimmed(text);
    auto width = static_cast<std::size_t>(n < 0 ? 0 : n);
    if (t.size() >= width) return t.substr(0, width);
    return t + std::string(width - t.size(), ' ');
}

std::string zero_pad(int v, int n) {
    // Widened before negating, since the lowest int has no positive int counterpart. The sign is
    // dropped: -7 in 3 gives "007".
    std::string digits = std::to_string(v < 0 ? -static_cast<long long>(v) : v);
    auto width = static_cast<std::size_t>(n < 0 ? 0 : n);
    if (digits.size() >= width) return digits.substr(digits.size() - width);
    return std::string(width - digits.size(), '0') + digits;
}

void print_at(Platform& pf, int row, int col, std::string_view cp437) {
    pf.locate(row, col);
    std::uint8_t attr = pf.current_attr();
    // Strictly less, so text that ends exactly in the last column takes the slow path, which wraps
    // the position to the next row.
    bool inside_row = row >= 1 && row <= screen_rows && col >= 1 && col <= screen_cols &&
                      cp437.size() < static_cast<std::size_t>(screen_cols - col + 1);
    if (!inside_row) {  // on past the end of a row, nothing past the last row
        for (char c : cp437) {
            if (pf.print_row > screen_rows) return;
            pf.put_cell(pf.print_row, pf.print_col, static_cast<std::uint8_t>(c), attr);
            if (++pf.print_col > screen_cols) pf.print_col = 1, ++pf.print_row;
        }
        return;
    }
    std::uint8_t* cells = &pf.video[Platform::offset(row, col)];
    for (std::size_t i = 0; i < cp437.size(); ++i)
        cells[2 * i] = static_cast<std::uint8_t>(cp437[i]), cells[2 * i + 1] = attr;
    pf.print_col = col + static_cast<int>(cp437.size());
}

}  // namespace lumo
