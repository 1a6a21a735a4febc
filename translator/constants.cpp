/*
 * Replaces the digit steps of each constant in a listing with one assignment of its value.
 * convert_constants collects digits and points in the caller's slots, joins them into number text,
 * and passes that through read_number_text and basic_value_text.
 */
#include "translator/constants.hpp"

#include <cmath>
#include <cstdlib>

#include "platform/double_text.hpp"

namespace lumo {

namespace {}  // namespace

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
    // Empty text or a lone point gives 0.
    if (kept.find_first_of("0123456789") == std::string::npos) return 0.0;
    return std::strtod(kept.c_str(), nullptr);
}

std::string basic_value_text(double value) {
    if (value == 0.0 || !std::isfinite(value)) return " 0";
    std::string digits = double_text(std::fabs(value));
    // Zeros are stripped only behind a point, so 100 keeps its own; 0.50 would end as .5 after the
    // next steps.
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
            // This test precedes any slot write, keeping k - 1 in range. On failure, constants
            // already rewritten stay so, and the lines of the current one are untouched.
            if (i >= n || k > digit_slot_count) return false;
            step = split_digit_step(listing[i]);
            int digit = digit_of_symbol(step.symbol);
            if (digit < 0) return false;
            slots.digit[k - 1] = std::string(1, static_cast<char>('0' + digit));
            slots.point[k - 1] = step.point_follows();
        } while (!step.ends_constant());

        std::string number;
        // Steps run from the last digit to the first: 5, then 2 with a point, then 1 gives 12.5,
        // and the last line becomes ":M# = 12.5". The sign comes from the ending step.
        for (int slot = k; slot >= 1; --slot) {
            number += slots.digit[slot - 1];
            if (slots.point[slot - 1]) number += '.';
        }
        double value = read_number_text(number);
        if (step.negative()) value = -value;
        for (std::size_t line = start; line < i; ++line) listing[line] = ":";
        listing[i] = ":M# =" + basic_value_text(value);
        ++i;
    }
    return true;
}

}  // namespace lumo
