#include "translator/constants.hpp"

#include <cmath>
#include <cstdlib>

#include "platform/double_text.hpp"

namespace lumo {

namespace {

const std::string constant_start = "A/\x18";

struct DigitStep {
    char letter = 0;
    char middle = 0;
    char symbol = 0;
};

// A line of exactly two characters has no middle; characters after the third are ignored.
DigitStep split_digit_step(const std::string& line) {
    DigitStep step;
    if (!line.empty()) step.letter = line[0];
    if (line.size() == 2) {
        step.symbol = line[1];
    } else if (line.size() >= 3) {
        step.middle = line[1];
        step.symbol = line[2];
    }
    return step;
}

}  // namespace

std::string digit_of_symbol(char symbol) {
    static const std::string symbols = "S\x19\x18\x17+-x\xF6\x04*";
    if (symbol == 0) return "";
    std::size_t at = symbols.find(symbol);
    if (at == std::string::npos) return "";
    return std::string(1, static_cast<char>('0' + at));
}

double read_number_text(const std::string& text) {
    std::string kept;
    bool seen_point = false;
    for (char c : text) {
        if (c == '.') {
            if (seen_point) break;
            seen_point = true;
            kept += c;
        } else if (c >= '0' && c <= '9') {
            kept += c;
        } else {
            break;
        }
    }
    if (kept.find_first_of("0123456789") == std::string::npos) return 0.0;
    return std::strtod(kept.c_str(), nullptr);
}

std::string basic_value_text(double value) {
    if (value == 0.0 || !std::isfinite(value)) return " 0";
    std::string digits = double_text(std::fabs(value));
    if (digits.find('.') != std::string::npos) {
        while (digits.back() == '0') digits.pop_back();
        if (digits.back() == '.') digits.pop_back();
    }
    if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.erase(0, 1);
    return (value < 0 ? "-" : " ") + digits;
}

bool convert_constants(std::vector<std::string>& listing, DigitSlots& slots) {
    const std::size_t n = listing.size();
    std::size_t i = 0;  // 0-based here: line i + 1 of the listing
    while (i < n) {
        if (listing[i] != constant_start) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        int k = 0;
        DigitStep step;
        do {
            ++i;
            ++k;
            if (i >= n || k > digit_slot_count) return false;
            step = split_digit_step(listing[i]);
            std::string digit = digit_of_symbol(step.symbol);
            if (digit.empty()) return false;
            slots.digit[k - 1] = digit;
            slots.point[k - 1] = step.middle == '/';
        } while (step.letter != 'D' && step.letter != 'E');

        std::string number;
        for (int slot = k; slot >= 1; --slot) {
            number += slots.digit[slot - 1];
            if (slots.point[slot - 1]) number += '.';
        }
        double value = read_number_text(number);
        if (step.letter == 'E') value = -value;
        for (std::size_t line = start; line < i; ++line) listing[line] = ":";
        listing[i] = ":M# =" + basic_value_text(value);
        ++i;
    }
    return true;
}

}  // namespace lumo
