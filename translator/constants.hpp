// Program constants in a listing, read as the calculator reads them (core/step_notation.hpp).
// convert_constants rewrites them in place: every line of a constant becomes ":" except the
// last, which becomes ":M# =" and the value as the BASIC dialect writes a double.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/step_notation.hpp"

namespace lumo {

inline constexpr int digit_slot_count = most_constant_digits;

// Kept between constants (and between translations): a digit step whose symbol is no digit
// symbol would leave its slot as an earlier constant left it.
struct DigitSlots {
    std::array<std::string, digit_slot_count> digit{};
    std::array<bool, digit_slot_count> point{};
};

// The number text read as a double: digits and the first point; a second point ends it.
double read_number_text(const std::string& text);

// A double as the dialect writes it: a blank or "-" in front, no zero before the point, no
// trailing zeros, no point for a whole number; always positional, never an exponent form.
std::string basic_value_text(double value);

// Rewrites the constants of the listing. Returns false at the first constant found wrong:
// more than 11 digit steps, a digit step without a digit symbol, or no ending step before
// the end of the listing.
bool convert_constants(std::vector<std::string>& listing, DigitSlots& slots);

}  // namespace lumo
