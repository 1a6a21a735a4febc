// The paper tape: lines on the screen strip (rows 1-14, columns 7-34) and in lumo.prn, and
// the fixed number layout that both the tape and the results in A use.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/core.hpp"
#include "decimal/decimal.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

constexpr int tape_top = 1, tape_bottom = 14, tape_left = 7;
constexpr std::uint8_t paper = 7;

// Split registers print as a lower-case letter where the slash was: "B/+" shows as " b+".
std::string split_notation(std::string line) {
    const std::string blank_print = " /\x04";
    bool ends_blank_print = line.size() >= 3 && line.compare(line.size() - 3, 3, blank_print) == 0;
    auto slash = line.find('/');
    if (slash == std::string::npos || ends_blank_print || slash == 0) return line;
    line[slash] = static_cast<char>(std::tolower(static_cast<unsigned char>(line[slash - 1])));
    line[slash - 1] = ' ';
    return line;
}

// Each row of the strip takes the cells of the row below; the bottom row becomes blanks in
// the ink. The strip's rows are contiguous in screen memory, so a row moves in one copy.
void scroll_tape(Platform& pf, std::uint8_t attr) {
    constexpr std::size_t row_bytes = 2 * tape_width;
    for (int row = tape_top; row < tape_bottom; ++row)
        std::memmove(&pf.video[Platform::offset(row, tape_left)],
                     &pf.video[Platform::offset(row + 1, tape_left)], row_bytes);
    std::uint8_t* bottom = &pf.video[Platform::offset(tape_bottom, tape_left)];
    for (std::size_t i = 0; i < row_bytes; i += 2) bottom[i] = ' ', bottom[i + 1] = attr;
}

}  // namespace

std::string place_left(const std::string& text) {
    std::string line = text.substr(0, tape_width);
    line.resize(tape_width, ' ');
    return line;
}

std::string with_instruction(const std::string& field, const std::string& instruction) {
    std::size_t gap = instruction.size() < 4 ? 4 - instruction.size() : 0;
    return field + std::string(gap, ' ') + instruction;
}

void put_on_tape(Machine& m, const std::string& line, bool continue_line, int ink) {
    std::string shown = split_notation(place_left(line));
    Platform& pf = *m.pf;
    pf.color(ink, paper);
    if (!continue_line) scroll_tape(pf, pf.current_attr());
    print_at(pf, tape_bottom, tape_left, shown);
    if (ink != ink_red && m.print_file) {
        // Written through at every line, also during a run, so that a killed program loses
        // nothing printed.
        char file_line[tape_width + 2];  // the placed line is tape_width long
        std::size_t n = std::min(shown.size(), static_cast<std::size_t>(tape_width));
        std::memcpy(file_line, shown.data(), n);
        std::memcpy(file_line + n, "\r\n", 2);
        append_to_file(m, m.print_file, std::string_view(file_line, n + 2), true);
    }
    pf.color(7, 0);
}

void print_tape_line(Machine& m, const std::string& text) {
    m.tape_line = place_left(text);
    put_on_tape(m, m.tape_line, false, ink_black);
}

namespace {

// The layout with or without the blanks that right-align it in its integer positions.
std::string layout(Machine& m, std::string& number, bool padded) {
    dec_format(number);
    int d = m.decimal_setting;
    std::size_t integer_positions = d > 0 ? static_cast<std::size_t>(23 - d) : 24;
    // Found in a plain loop: the text is short and laid out on every step of a run.
    auto point =
        static_cast<std::size_t>(std::find(number.begin(), number.end(), '.') - number.begin());
    std::size_t integer_length = point;
    if (point == number.size()) point = std::string::npos;
    if (integer_length > integer_positions) return "%";
    std::size_t decimals = static_cast<std::size_t>(std::max(d, 0));
    std::string out;
    out.reserve((padded ? integer_positions : integer_length) + 1 + decimals);
    if (padded) out.append(integer_positions - integer_length, ' ');
    out.append(number, 0, integer_length);
    if (d > 0) {
        // The fraction is cut, never rounded, and filled with zeros.
        std::size_t have = point == std::string::npos ? 0 : number.size() - point - 1;
        out += '.';
        if (have > 0) out.append(number, point + 1, std::min(have, decimals));
        if (have < decimals) out.append(decimals - have, '0');
    }
    return out;
}

}  // namespace

std::string number_layout(Machine& m, std::string& number) {
    return layout(m, number, true);
}

std::string unpadded_number_layout(Machine& m, std::string& number) {
    std::string out = layout(m, number, false);
    out.erase(0, std::min(out.find_first_not_of(' '), out.size()));
    return out;
}

}  // namespace lumo
