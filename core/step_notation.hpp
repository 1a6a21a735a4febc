// The step notation where the calculator and the translator both read it: the digit symbols,
// the program constant, and the split flag of an instruction. Its own small library, so that
// lumobas reads programs exactly as the machine runs them without linking the machine.
//
// A program constant is the step "A/↑" followed by its digit steps, least significant digit
// first. A digit step is a letter, an optional "/" (the point follows this digit when the
// number is read from its most significant digit) and the digit symbol:
//
//   A/↑   R+   R/↓   D↑        digits 4, 1 (point after it), 2   ->   21.4
//
// "D" (positive) or "E" (negative) ends the constant; any other letter lets it go on.
#pragma once

#include <string>
#include <string_view>

namespace lumo {

// The step that starts a program constant.
inline constexpr std::string_view constant_start = "A/\x18";
// The most digit steps one constant has.
inline constexpr int most_constant_digits = 11;

// The digit symbol of a digit ("0" to "9"), or "" for any other text.
std::string digit_symbol(const std::string& digit);
// The digit a digit symbol stands for ("0" to "9"), or "" for any other text.
std::string symbol_digit(const std::string& symbol);
// The same by character: 0 to 9, or -1 for a character that is no digit symbol.
int digit_of_symbol(char symbol);

// A digit step taken apart: a step of exactly two characters has no middle, characters after
// the third are not looked at; 0 stands for a character the step does not have.
struct DigitStep {
    char letter = 0, middle = 0, symbol = 0;
    bool point_follows() const { return middle == '/'; }
    bool ends_constant() const { return letter == 'D' || letter == 'E'; }
    bool negative() const { return letter == 'E'; }
};
DigitStep split_digit_step(std::string_view step);
// The letter of a digit step that writes a number: "D" or "E" for its most significant digit,
// which ends the constant, "R" or "F" for the others.
char digit_step_letter(bool most_significant, bool positive);

// Whether the text is a step of the notation, one that keying its characters stores as it
// stands (code page 437): an operation, a register letter with or without "/" before an
// operation or a jump letter, "M♦", "M↨", "/" before an operation, "S", "RS", a bare jump or
// "/" and a jump. "♦" alone is stored as "M♦" and "BS" as "S", so neither is one.
bool is_step_text(std::string_view text);

// The split flag of an instruction: its second character is "/" ("B/+", "C/V").
inline bool has_split_flag(std::string_view instruction) {
    return instruction.size() > 1 && instruction[1] == '/';
}

}  // namespace lumo
