// Program constants in a listing: "A/" + up-arrow followed by digit steps, least significant
// digit first, ended by a step whose letter is "D" (positive) or "E" (negative).
//
//   A/↑   R+   R/↓   D↑        digits 4, 1 (point after it), 2   ->   21.4
//
// convert_constants rewrites them in place: every line of a constant becomes ":" except the
// last, which becomes ":M# =" and the value as the BASIC dialect writes a double.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace lumo {

inline constexpr int digit_slot_count = 11;

// Kept between constants (and between translations): a digit step whose symbol is no digit
// symbol would leave its slot as an earlier constant left it.
struct DigitSlots {
    std::array<std::string, digit_slot_count> digit{};
    std::array<bool, digit_slot_count> point{};
};

// The digit ("0" to "9") of a digit symbol (S, down, up, up-down, +, -, x, divide, diamond,
// *), or "" for any other character.
std::string digit_of_symbol(char symbol);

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
