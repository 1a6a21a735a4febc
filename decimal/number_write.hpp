// Writing the results of the fast paths: canonical text from a run of digits and the power of
// ten of the first, or straight from a 64-bit value; the error text.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "decimal/number_scan.hpp"

namespace dec_detail {

// "00" to "99", two characters each: numbers written two digits at a time.
inline constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline void assign_error(std::string& out) {
    out.resize(7);
    for (int i = 0; i < 7; ++i) out[static_cast<std::size_t>(i)] = "error! "[i];
}

// out = the canonical text of digits (characters, the first not "0", the last not "0") with
// the power of ten e of the first, "-" in front when asked ("0" or "-0" for none). digits
// must not lie in out.
void write_canonical(std::string& out, bool minus, const char* digits, int n, int e);

// out = the canonical text of digits d[0..n) followed by zeros: the last one stands at the
// power of ten `low`, leading and trailing zeros are dropped; "0" or "-0" for no digit.
void write_digits(std::string& out, bool minus, const char* d, int n, int low);

// Writes the last `count` digits of r (leading zeros included) backwards, two at a time,
// ending before p; returns the digits left.
LUMO_INLINE std::uint64_t put_digits_back(char*& p, std::uint64_t r, int count) {
    for (; count >= 2; count -= 2) {
        std::uint64_t q = r / 100;
        p -= 2;
        std::memcpy(p, digit_pairs + 2 * (r - 100 * q), 2);
        r = q;
    }
    if (count == 1) {
        std::uint64_t q = r / 10;
        *--p = static_cast<char>('0' + (r - 10 * q));
        r = q;
    }
    return r;
}

// out = the canonical text of r / 10^decimals, "-" in front when minus (also before a zero).
LUMO_INLINE void write_short(std::string& out, bool minus, std::uint64_t r, int decimals) {
    if (r == 0) {
        assign_zero(out, minus);
        return;
    }
    while (decimals > 0 && r % 10 == 0) r /= 10, --decimals;
    int digits = ((63 - __builtin_clzll(r)) * 1233) >> 12;  // digits - 1, or one less
    digits += digits < 19 && power_of_ten(digits + 1) <= r ? 2 : 1;
    int whole = digits > decimals ? digits - decimals : 0;  // none before ".5"
    auto length = static_cast<std::size_t>(minus + whole + (decimals > 0 ? decimals + 1 : 0));
    // Written in place from the right: no buffer to copy from.
    if (out.size() < length)
        out.resize(length);
    else
        out.erase(length);
    char* p = out.data() + length;
    if (decimals > 0) {
        r = put_digits_back(p, r, decimals);  // the zeros after the point included
        *--p = '.';
    }
    put_digits_back(p, r, whole);
    if (minus) *--p = '-';
}

}  // namespace dec_detail
