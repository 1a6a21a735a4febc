// Whole numbers in base ten to the power 9 (little-endian limbs) for the multiplication of
// long plain numbers.
#pragma once

#include <cstdint>

namespace dec_detail {

inline constexpr std::uint32_t limb_base = 1000000000u;

// Limbs of the number written by the digit characters d[0..n) followed by zeros zeros;
// returns the limb count (at least 1).
int limbs_from_digits(const char* d, int n, int zeros, std::uint32_t* out);

// Decimal characters of a number without leading zeros ("0" for zero); returns the length.
int limbs_to_chars(const std::uint32_t* x, int n, char* out);

// r = a * b; r has na + nb limbs.
void multiply_limbs(const std::uint32_t* a, int na, const std::uint32_t* b, int nb,
                    std::uint32_t* r);

}  // namespace dec_detail
