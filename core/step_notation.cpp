#include "core/step_notation.hpp"

namespace lumo {

namespace {

// The operation characters that stand for the digits 0 to 9.
constexpr std::string_view digit_symbols = "S\x19\x18\x17+-x\xF6\x04*";

// Operations that stand alone (+ - x ÷ √ ↓ ↑ *); with a register letter, or after "/", also
// the print ♦ and the exchange ↨.
constexpr std::string_view bare_operations = "+-x\xF6\xFB\x19\x18*";
constexpr std::string_view lettered_operations = "+-x\xF6\xFB\x19\x18*\x17\x04";
constexpr std::string_view register_letters = "ABCDEFR";
constexpr std::string_view jump_letters = "VWYZ";

bool is_one_of(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

// What may follow a register letter (and its "/"): an operation, or a jump letter, which
// makes a jump (C, D, R) or a reference point (A, B, E, F).
bool ends_lettered_step(char c) {
    return is_one_of(c, lettered_operations) || is_one_of(c, jump_letters);
}

}  // namespace

bool is_step_text(std::string_view t) {
    switch (t.size()) {
        case 1:
            return is_one_of(t[0], bare_operations) || is_one_of(t[0], jump_letters) || t[0] == 'S';
        case 2:
            if (t == "RS" || t == "M\x04" || t == "M\x17") return true;
            if (t[0] == '/')
                return is_one_of(t[1], lettered_operations) || is_one_of(t[1], jump_letters);
            return is_one_of(t[0], register_letters) && ends_lettered_step(t[1]);
        case 3:
            return is_one_of(t[0], register_letters) && t[1] == '/' && ends_lettered_step(t[2]);
        default:
            return false;
    }
}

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
