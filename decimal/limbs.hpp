// Whole numbers in base ten to the power 9 (little-endian limbs) for the fast paths of
// multiplication, division and square root.
#pragma once

#include <cstdint>

namespace dec_detail {

inline constexpr std::uint32_t limb_base = 1000000000u;

// Limbs of the number written by the digit characters d[0..n) followed by zeros zeros;
// returns the limb count (at least 1).
int limbs_from_digits(const char* d, int n, int zeros, std::uint32_t* out);

// Decimal characters of a number without leading zeros ("0" for zero); returns the length.
int limbs_to_chars(const std::uint32_t* x, int n, char* out);

// Limb count without leading zero limbs (at least 1).
int trim_limbs(const std::uint32_t* x, int n);

// r = a * b; r has na + nb limbs.
void multiply_limbs(const std::uint32_t* a, int na, const std::uint32_t* b, int nb,
                    std::uint32_t* r);

// q = u / v truncated, v[nv - 1] != 0, nu >= nv; q has nu - nv + 1 limbs.
void divide_limbs(const std::uint32_t* u, int nu, const std::uint32_t* v, int nv, std::uint32_t* q);

// -1, 0, +1 comparing a with b (both trimmed).
int compare_limbs(const std::uint32_t* a, int na, const std::uint32_t* b, int nb);

}  // namespace dec_detail
