/*
 * Converts between digits and their operation characters, and splits or labels the digit steps of
 * a constant. Both directions read one table in which a symbol's position is its digit, so '+' at
 * position 4 gives 4 and "4" gives "+". Reordering the table changes how existing programs read.
 */
#include "core/step_notation.hpp"

namespace lumo {

namespace {

// The operation characters that stand for the digits 0 to 9.
constexpr std::string_view digit_symbols = "S\x19\x18\x17+-x\xF6\x04*";

}  // namespace

int digit_of_symbol(char symbol) {
    std::size_t at = digit_symbols.find(symbol);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::string digit_symbol(const std::string& digit) {
    if (digit.size() != 1 || digit[0] < '0' || digit[0] > '9') return "";
    return std::string(1, digit_symbols[static_cast<std::size_t>(digit[0] - '0')]);
}

std::string symbol_digit(const std::string& symbol) {
    // An empty or longer text takes the same -1 path as an unknown character, so it also gives "".
    int digit = symbol.size() == 1 ? digit_of_symbol(symbol[0]) : -1;
    return digit < 0 ? "" : std::string(1, static_cast<char>('0' + digit));
}

DigitStep split_digit_step(std::string_view step) {
    DigitStep d;
    if (!step.empty()) d.letter = step[0];
    if (step.size() == 2) {
        d.symbol = step[1];
    } else if (step.size() >= 3) {
        d.middle = step[1];
        d.symbol = step[2];
    }
    return d;
}

char digit_step_letter(bool most_significant, bool positive) {
    if (most_significant) return positive ? 'D' : 'E';
    return positive ? 'R' : 'F';
}

}  // namespace lumo
