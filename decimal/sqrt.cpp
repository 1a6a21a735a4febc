// Square root of plain numbers: the truncated root is the integer square root of the operand
// scaled so that its last wanted digit is the units digit. With at most 38 root digits the
// root fits 128 bits and its square 256, so the search runs in binary: a double estimate good
// to about 1e-16, then rounds that correct r by (m - r^2) / 2r computed in double, each
// shrinking the error by that factor again, and a last exact check of r^2 <= m < (r+1)^2.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "decimal/decimal.hpp"
#include "decimal/decimal_internal.hpp"
#include "decimal/plain_number.hpp"

namespace {

using u64 = std::uint64_t;
__extension__ typedef unsigned __int128 u128;

constexpr int max_root_digits = 38;

// 256-bit whole number, little-endian 64-bit words.
struct U256 {
    u64 w[4] = {0, 0, 0, 0};
};

// x = x * f + add.
void mul_add(U256& x, u64 f, u64 add) {
    u128 carry = add;
    for (u64& word : x.w) {
        u128 t = static_cast<u128>(word) * f + carry;
        word = static_cast<u64>(t);
        carry = t >> 64;
    }
}

U256 square(u128 r) {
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

int compare(const U256& a, const U256& b) {
    for (int i = 3; i >= 0; --i) {
        if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    }
    return 0;
}

// a - b for a >= b.
U256 minus(const U256& a, const U256& b) {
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

double to_double(const U256& x) {
    constexpr double two64 = 18446744073709551616.0;
    return ((static_cast<double>(x.w[3]) * two64 + static_cast<double>(x.w[2])) * two64 +
            static_cast<double>(x.w[1])) *
               two64 +
           static_cast<double>(x.w[0]);
}

// The largest r with r * r <= m, for m below 10 to the power 76.
u128 integer_sqrt(const U256& m) {
    u128 r = static_cast<u128>(std::sqrt(to_double(m)));
    if (r == 0) r = 1;
    for (int round = 0; round < 200; ++round) {
        U256 s = square(r);
        int c = compare(s, m);
        if (c == 0) return r;
        U256 d = c < 0 ? minus(m, s) : minus(s, m);
        double correction = to_double(d) / (2 * static_cast<double>(r));
        if (c > 0) {
            r -= std::max<u128>(1, static_cast<u128>(std::ceil(correction)));
        } else if (correction >= 1) {
            r += static_cast<u128>(correction);
        } else {
            // r^2 < m: r + 1 is still not too large when m - r^2 >= 2r + 1.
            U256 t;
            t.w[0] = static_cast<u64>(r);
            t.w[1] = static_cast<u64>(r >> 64);
            mul_add(t, 2, 1);
            if (compare(d, t) < 0) return r;
            ++r;
        }
    }
    return r;
}

// m = the digit characters d[0..n) followed by zeros zeros.
U256 from_digits(const char* d, int n, int zeros) {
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
        for (int k = 0; k < len; ++k) chunk = chunk * 10 + static_cast<u64>(d[i + k] - '0');
        mul_add(m, pow10[len], chunk);
    }
    for (; zeros > 0; zeros -= 19) mul_add(m, pow10[std::min(19, zeros)], 0);
    return m;
}

constexpr char pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The last 2k digits of v into out[0..2k), leading zeros included.
void put_pairs(u64 v, int k, char* out) {
    for (int i = k - 1; i >= 0; --i) {
        std::memcpy(out + 2 * i, pairs + 2 * (v % 100), 2);
        v /= 100;
    }
}

// Decimal characters of r without leading zeros; returns the length.
int to_chars(u128 r, char* out) {
    constexpr u64 ten19 = 10000000000000000000ull;
    char tmp[40];
    u64 hi = static_cast<u64>(r / ten19), lo = static_cast<u64>(r % ten19);
    // hi as 20 digits, lo as 20 whose first is always 0; moving hi one place to the right
    // over that 0 leaves the 39 digits of r in tmp[1..40).
    put_pairs(hi, 10, tmp);
    put_pairs(lo, 10, tmp + 20);
    std::memmove(tmp + 1, tmp, 20);
    int skip = 1;
    while (skip < 39 && tmp[skip] == '0') ++skip;
    std::memcpy(out, tmp + skip, static_cast<std::size_t>(40 - skip));
    return 40 - skip;
}

}  // namespace

void dec_sqrt(std::string& x, std::string& root) {
    dec_detail::Plain p;
    if (!dec_detail::parse_plain(x, false, p)) {
        dec_detail::sqrt_general(x, root);
        return;
    }
    if (p.negative) {
        dec_detail::assign_error(root);
        return;
    }
    if (p.n == 0) {
        root.assign(1, '0');
        if (!p.canonical) x.assign(1, '0');
        return;
    }
    int e = p.e;
    int digits = std::max({static_cast<int>(dec_precision), e / 2 + 1, 1});
    if (digits > max_root_digits) {
        dec_detail::sqrt_general(x, root);
        return;
    }
    int first = e >= 0 ? e / 2 : -((-e + 1) / 2);  // power of ten of the root's first digit
    int last = first - digits + 1;
    int k = (e - p.n + 1) - 2 * last;  // m = the operand times ten to the power -2 last
    U256 m = k >= 0 ? from_digits(p.d, p.n, k) : from_digits(p.d, p.n + k, 0);
    char text[40];
    int len = to_chars(integer_sqrt(m), text);
    while (len > 1 && text[len - 1] == '0') --len, ++last;
    char buf[40 + 2 * dec_detail::max_plain_chars];
    root.assign(buf, static_cast<std::size_t>(
                         dec_detail::write_canonical(buf, false, text, len, last + len - 1)));
    if (!p.canonical) dec_detail::assign_canonical(x, false, p);
}
