// The paper tape: lines on the screen strip (rows 1-14, columns 7-34) and in lumo.prn, and
// the fixed number layout that both the tape and the results in A use.
#include <cctype>

#include "core/core.hpp"
#include "decimal/decimal.hpp"
#include "platform/platform.hpp"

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

void scroll_tape(Platform& pf, std::uint8_t attr) {
    for (int row = tape_top; row < tape_bottom; ++row)
        for (int col = tape_left; col < tape_left + tape_width; ++col)
            pf.put_cell(row, col, pf.char_at(row + 1, col), pf.attr_at(row + 1, col));
    for (int col = tape_left; col < tape_left + tape_width; ++col)
        pf.put_cell(tape_bottom, col, ' ', attr);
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
    pf.locate(tape_bottom, tape_left);
    pf.print(shown);
    if (ink != ink_red && m.print_file) {
        // Flushed per line so that a killed program loses nothing printed.
        std::fputs((shown + "\r\n").c_str(), m.print_file);
        std::fflush(m.print_file);
    }
    pf.color(7, 0);
}

void print_tape_line(Machine& m, const std::string& text) {
    m.tape_line = place_left(text);
    put_on_tape(m, m.tape_line, false, ink_black);
}

std::string number_layout(Machine& m, std::string& number) {
    dec_format(number);
    int d = m.decimal_setting;
    std::size_t integer_positions = d > 0 ? static_cast<std::size_t>(23 - d) : 24;
    auto point = number.find('.');
    std::string integer = number.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : number.substr(point + 1);
    if (integer.size() > integer_positions) return "%";
    std::string out = std::string(integer_positions - integer.size(), ' ') + integer;
    if (d > 0) {
        fraction.resize(static_cast<std::size_t>(d), '0');
        out += "." + fraction;
    }
    return out;
}

}  // namespace lumo
