// Whole numbers of up to 256 bits for the square root, where a root of at most 38 digits fits
// 128 bits and its square 256: digit text in and out, and the few operations the
// double-guided search needs.
#pragma once

#include <algorithm>
#include <cstdint>

#include "decimal/number_write.hpp"

namespace dec_detail {

using u64 = std::uint64_t;
__extension__ typedef unsigned __int128 u128;

// 256-bit whole number, little-endian 64-bit words.
struct U256 {
    u64 w[4] = {0, 0, 0, 0};
};

// x = x * f + add.
inline void mul_add(U256& x, u64 f, u64 add) {
    u128 carry = add;
    for (u64& word : x.w) {
        u128 t = static_cast<u128>(word) * f + carry;
        word = static_cast<u64>(t);
        carry = t >> 64;
    }
}

inline U256 square(u128 r) {
    u64 lo = static_cast<u64>(r), hi = static_cast<u64>(r >> 64);
    u128 ll = static_cast<u128>(lo) * lo, lh = static_cast<u128>(lo) * hi,
         hh = static_cast<u128>(hi) * hi;
    U256 s;
    s.w[0] = static_cast<u64>(ll);
    u128 mid = (ll >> 64) + static_cast<u64>(lh) + static_cast<u64>(lh);
    s.w[1] = static_cast<u64>(mid);
    u128 up = (mid >> 64) + (lh >> 64) + (lh >> 64) + static_cast<u64>(hh);
    s.w[2] = static_cast<u64>(up);
    s.w[3] = static_cast<u64>((up >> 64) + static_cast<u64>(hh >> 64));
    return s;
}

inline int compare(const U256& a, const U256& b) {
    for (int i = 3; i >= 0; --i) {
        if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    }
    return 0;
}

// a - b for a >= b.
inline U256 minus(const U256& a, const U256& b) {
    U256 d;
    u64 borrow = 0;
    for (int i = 0; i < 4; ++i) {
        u64 t = a.w[i] - b.w[i];
        u64 b1 = a.w[i] < b.w[i];
        d.w[i] = t - borrow;
        borrow = b1 | (t < borrow);
    }
    return d;
}

inline double to_double(const U256& x) {
    constexpr double two64 = 18446744073709551616.0;
    return ((static_cast<double>(x.w[3]) * two64 + static_cast<double>(x.w[2])) * two64 +
            static_cast<double>(x.w[1])) *
               two64 +
           static_cast<double>(x.w[0]);
}

// Conversions between double and 128 bits, inline: the library calls cost more than the
// arithmetic around them.
inline double u128_to_double(u128 v) {
    return static_cast<double>(static_cast<u64>(v >> 64)) * 18446744073709551616.0 +
           static_cast<double>(static_cast<u64>(v));
}

// The whole part of a non-negative double below 2^128.
inline u128 double_to_u128(double d) {
    if (d < 18446744073709551616.0) return static_cast<u64>(d);
    u64 hi = static_cast<u64>(d / 18446744073709551616.0);
    double rest = d - static_cast<double>(hi) * 18446744073709551616.0;
    return (static_cast<u128>(hi) << 64) + static_cast<u64>(rest > 0 ? rest : 0);
}

// m = the digit characters d[0..n) followed by zeros zeros.
inline U256 from_digits(const char* d, int n, int zeros) {
    U256 m;
    for (int i = 0; i < n; i += 19) {
        int len = std::min(19, n - i);
        u64 chunk = 0;
        int k = 0;
        for (; k + 8 <= len; k += 8) chunk = chunk * 100000000ull + parse8(d + i + k);
        for (; k < len; ++k) chunk = chunk * 10 + static_cast<u64>(d[i + k] - '0');
        mul_add(m, power_of_ten(len), chunk);
    }
    for (; zeros > 0; zeros -= 19) mul_add(m, power_of_ten(std::min(19, zeros)), 0);
    return m;
}

// The 38 digits of r (below 10 to the power 38), leading zeros included.
inline void put_38(u128 r, char* out) {
    constexpr u64 ten19 = 10000000000000000000ull;
    char* p = out + 38;
    put_digits_back(p, static_cast<u64>(r % ten19), 19);
    put_digits_back(p, static_cast<u64>(r / ten19), 19);
}

}  // namespace dec_detail
