// Plain numbers for the fast paths: an operand made only of an optional "-", digits and at
// most one point is read into its significant digits (characters, no leading or trailing zeros) and
// the power of ten of the first one. Anything else is left to the digit-text algorithms, which
// define the result for every text.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "decimal/small_moves.hpp"

namespace dec_detail {

// Texts longer than this take the digit-text path.
inline constexpr int max_plain_chars = 120;

struct Plain {
    bool negative = false;   // the text (after leading blanks) begins with "-"
    bool canonical = false;  // no blanks, and the unsigned part is already canonical
    int n = 0;               // significant digits; 0 for a zero
    int e = 0;               // power of ten of the first significant digit
    char d[max_plain_chars];
};

// Checks that [c, end) holds only digits and at most one point; point receives it (or stays
// null).
bool find_point(const char* c, const char* end, const char*& point);

// "00" to "99", two characters each: numbers written two digits at a time.
inline constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The value of 8 digit characters.
inline std::uint64_t parse8(const char* d) {
    std::uint64_t x;
    std::memcpy(&x, d, 8);
    x -= 0x3030303030303030ull;
    x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FFull;
    x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFFull;
    return (x * 10000 + (x >> 32)) & 0xFFFFFFFFull;
}

// False when the text is not a plain number (or too long).
bool parse_plain(const std::string& s, bool skip_blanks, Plain& p);

// Canonical text of digits (characters, the first not "0", the last not "0") with the power
// of ten e of the first, "-" in front when asked, into buf; returns the length. buf needs
// n + |e| + 3 characters.
int write_canonical(char* buf, bool minus, const char* digits, int n, int e);

// Zero as "0", or "-0" when asked.
inline void assign_zero(std::string& out, bool minus) {
    out.resize(minus ? 2 : 1);
    out[0] = minus ? '-' : '0';
    if (minus) out[1] = '0';
}

// The error text.
inline void assign_error(std::string& out) {
    out.resize(7);
    for (int i = 0; i < 7; ++i) out[static_cast<std::size_t>(i)] = "error! "[i];
}

// Canonical text of a parsed number, "-" in front when asked (also in front of "0").
void assign_canonical(std::string& out, bool minus, const Plain& p);

}  // namespace dec_detail
