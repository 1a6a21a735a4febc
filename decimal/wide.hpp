// Whole numbers of up to 256 bits for the fast paths of division and square root, where a
// quotient or root of at most 38 digits fits 128 bits: digit text in and out, and the few
// operations the double-guided searches need.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "decimal/plain_number.hpp"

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

// a * b, both below 2^128.
inline U256 multiply(u128 a, u128 b) {
    u64 a0 = static_cast<u64>(a), a1 = static_cast<u64>(a >> 64);
    u64 b0 = static_cast<u64>(b), b1 = static_cast<u64>(b >> 64);
    u128 p00 = static_cast<u128>(a0) * b0, p01 = static_cast<u128>(a0) * b1,
         p10 = static_cast<u128>(a1) * b0, p11 = static_cast<u128>(a1) * b1;
    U256 r;
    r.w[0] = static_cast<u64>(p00);
    u128 mid = (p00 >> 64) + static_cast<u64>(p01) + static_cast<u64>(p10);
    r.w[1] = static_cast<u64>(mid);
    u128 up = (mid >> 64) + (p01 >> 64) + (p10 >> 64) + static_cast<u64>(p11);
    r.w[2] = static_cast<u64>(up);
    r.w[3] = static_cast<u64>((up >> 64) + static_cast<u64>(p11 >> 64));
    return r;
}

inline u128 low128(const U256& x) {
    return (static_cast<u128>(x.w[1]) << 64) | x.w[0];
}

// m = the digit characters d[0..n) followed by zeros zeros.
inline U256 from_digits(const char* d, int n, int zeros) {
    static constexpr u64 pow10[20] = {1ull,
                                      10ull,
                                      100ull,
                                      1000ull,
                                      10000ull,
                                      100000ull,
                                      1000000ull,
                                      10000000ull,
                                      100000000ull,
                                      1000000000ull,
                                      10000000000ull,
                                      100000000000ull,
                                      1000000000000ull,
                                      10000000000000ull,
                                      100000000000000ull,
                                      1000000000000000ull,
                                      10000000000000000ull,
                                      100000000000000000ull,
                                      1000000000000000000ull,
                                      10000000000000000000ull};
    U256 m;
    for (int i = 0; i < n; i += 19) {
        int len = std::min(19, n - i);
        u64 chunk = 0;
        int k = 0;
        for (; k + 8 <= len; k += 8) chunk = chunk * 100000000ull + parse8(d + i + k);
        for (; k < len; ++k) chunk = chunk * 10 + static_cast<u64>(d[i + k] - '0');
        mul_add(m, pow10[len], chunk);
    }
    for (; zeros > 0; zeros -= 19) mul_add(m, pow10[std::min(19, zeros)], 0);
    return m;
}

// The 24 digits of v (below 10 to the power 20), leading zeros included, in three
// independent 8-digit chunks.
inline void put_24(u64 v, char* out) {
    u64 chunk[3] = {v / 10000000000000000ull, (v / 100000000ull) % 100000000ull, v % 100000000ull};
    for (int i = 0; i < 3; ++i) {
        u64 hi = chunk[i] / 10000, lo = chunk[i] % 10000;
        std::memcpy(out + 8 * i, digit_pairs + 2 * (hi / 100), 2);
        std::memcpy(out + 8 * i + 2, digit_pairs + 2 * (hi % 100), 2);
        std::memcpy(out + 8 * i + 4, digit_pairs + 2 * (lo / 100), 2);
        std::memcpy(out + 8 * i + 6, digit_pairs + 2 * (lo % 100), 2);
    }
}

// Number of decimal digits of v (1 for 0).
inline int digit_count(u64 v) {
    int n = 1;
    for (u64 p = 10; n < 20 && v >= p; p *= 10) ++n;
    return n;
}

// Decimal characters of r without leading zeros; returns the length.
inline int to_chars(u128 r, char* out) {
    constexpr u64 ten19 = 10000000000000000000ull;
    char tmp[24];
    if (r < ten19) {
        u64 v = static_cast<u64>(r);
        int n = digit_count(v);
        put_24(v, tmp);
        copy_small(out, tmp + 24 - n, static_cast<std::size_t>(n));
        return n;
    }
    u64 hi = static_cast<u64>(r / ten19), lo = static_cast<u64>(r % ten19);
    int n = digit_count(hi);
    put_24(hi, tmp);
    copy_small(out, tmp + 24 - n, static_cast<std::size_t>(n));
    put_24(lo, tmp);
    copy_small(out + n, tmp + 5, 19);
    return n + 19;
}

}  // namespace dec_detail
