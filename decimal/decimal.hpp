// Decimal arithmetic on numbers held as text, and the operation timing model.
//
// A decimal string is an optional "-", digits and at most one "."; no exponent, no "+".
// Canonical form: no leading zeros (.25), no trailing zeros after the point, no trailing
// point, zero is "0". Display form: canonical with "0" before a leading point (0.25).
// Operands are passed by reference and may come back rewritten in canonical form; results go
// to a separate output string. Division by zero, the root of a negative number and the
// logarithm of a number not above zero give the error text "error! ".
//
// Addition, subtraction and multiplication are exact. Division, square root, logarithm and
// exponential stop at the working precision dec_precision (30 at start), which an operation
// may raise for its call and always restores.
#pragma once

#include <array>
#include <functional>
#include <string>

extern int dec_precision;
inline constexpr const char* dec_error_text = "error! ";

// Slots 0 to 9 free memories, 10 pi, 11 two pi, 12 e, 13 ln 10, 14 ln 2.
extern std::array<std::string, 15> dec_constants;

// Hooks to the platform, set by the program: a non-waiting key read (the key code, 27 for
// ESC, -1 for none) that stops the series of dec_ln and dec_exp, and the speaker's tone.
extern std::function<int()> dec_poll_key;
extern std::function<void(double hz, double seconds)> dec_tone;

// Precision 30 and the constants table as at program start.
void dec_setup();

// --- strings, signs, order ---
void dec_normalize(std::string& x);
void dec_format(std::string& x);
void dec_abs(std::string& x);
void dec_negate(std::string& x);
bool dec_is_negative(const std::string& x);
int dec_sign(const std::string& x);
bool dec_is_zero(const std::string& x);
int dec_compare(const std::string& a, const std::string& b);
bool dec_less(const std::string& a, const std::string& b);
bool dec_greater(const std::string& a, const std::string& b);
void dec_frac_part(std::string& x);
void dec_trunc(std::string& x);
void dec_split(std::string& x, int& exponent, int& sign, bool strip_trailing_zeros);
void dec_join(std::string& digits, int exponent, int sign);
void dec_shift(std::string& x, int n);
void dec_add_small_int(std::string& x, int n);
void dec_cut_to_precision(std::string& x);

// --- arithmetic ---
void dec_add(std::string& a, std::string& b, std::string& sum);
void dec_sub(std::string& a, std::string& b, std::string& difference);
void dec_mul(std::string& a, std::string& b, std::string& product);
void dec_div(std::string& dividend, std::string& divisor, std::string& quotient);
void dec_int_div(std::string& dividend, std::string& divisor, std::string& quotient);
void dec_reciprocal(std::string& x);
void dec_sqrt(std::string& x, std::string& root);
void dec_round(std::string& x, int n);
void dec_pow(std::string& base, std::string& exponent, std::string& result);
void dec_int_pow(std::string& base, std::string& exponent, std::string& result);
void dec_ln(std::string& x, std::string& result);
void dec_exp(std::string& x, std::string& result);
void dec_const_access(std::string& value, int slot, int mode);

// --- timing model: adds the simulated duration of one instruction to the timer ---
void add_operation_time(double& timer, int kind, std::string& value, int setting);
