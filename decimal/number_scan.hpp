// The one reader of a number's text for the fast paths. One pass finds whether a text is a
// plain number (leading blanks where the caller allows them, an optional "-", digits, at most
// one point) and where its canonical form lies inside it; the digits' value, for numbers of up
// to 19 digits, and the digits as one run are taken from what it found. A text that is not
// plain goes to the digit-text algorithms, which define the result for every text.
//
//     "  -0012.500"   whole 2, decimals 1, value 125
//         ^ ^ ^ ^     body, begin, dot, end: the canonical form "12.5" is [begin, end),
//                     with the "-" put before it
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace dec_detail {

// The reader and the short paths built on it are made inline into their callers: a call's
// saving and restoring of registers would be a good part of them.
#if defined(__GNUC__)
#define LUMO_INLINE [[gnu::always_inline]] inline
#else
#define LUMO_INLINE inline
#endif

// Texts longer than this take the digit-text path in multiplication, division, roots and the
// character sums (their buffers are sized by it).
inline constexpr int max_plain_chars = 120;
// Values of at most this many digits are exact in value below.
inline constexpr int max_value_digits = 19;

struct Scan {
    std::uint64_t whole_value;  // the whole digits as a number (exact up to 19 of them)
    int whole;                  // digits of the canonical form before its point
    int decimals;               // and after it (the zeros that end the fraction are not in it)
    bool negative;              // "-" after the blanks
    bool point;                 // the text has a point
    bool canonical;             // the text is its own canonical form ("-0" too: callers keep the
                                // minus where the rules of the operation do)
    std::uint32_t body;         // the digits begin here, after the blanks and the sign
    std::uint32_t begin;        // the canonical form without its sign is [begin, end) of the
    std::uint32_t end;          // text: a digit or a leading point; empty for a zero
    std::uint32_t dot;          // the point, or where the whole digits end
};

inline int digit_count(const Scan& x) {
    return x.whole + x.decimals;
}

inline bool is_zero(const Scan& x) {
    return x.whole + x.decimals == 0;
}

// 10 to the power k, k from 0 to 19.
inline constexpr std::array<std::uint64_t, 20> powers_of_ten = [] {
    std::array<std::uint64_t, 20> t{};
    std::uint64_t p = 1;
    for (std::uint64_t& x : t) x = p, p *= 10;  // (the last step wraps, unused)
    return t;
}();

inline std::uint64_t power_of_ten(int k) {
    return powers_of_ten[static_cast<std::size_t>(k)];
}

// The value of a digit character, or a number above 9 for anything else.
inline unsigned digit_of(char c) {
    return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
}

// The value of 8 digit characters, read as one word.
inline std::uint64_t parse8(const char* d) {
    std::uint64_t x;
    std::memcpy(&x, d, 8);
    x -= 0x3030303030303030ull;
    x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FFull;
    x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFFull;
    return (x * 10000 + (x >> 32)) & 0xFFFFFFFFull;
}

// False when s is not a plain number; leading blanks are skipped only when skip_blanks.
LUMO_INLINE bool scan_number(const std::string& s, bool skip_blanks, Scan& x) {
    const char* text = s.data();
    const char* c = text;
    const char* end = c + s.size();
    // The loops stop at the text's terminating null character, or at one inside it (which
    // the end test then refuses).
    if (skip_blanks)
        while (*c == ' ') ++c;
    bool blanks = c != text;
    x.negative = *c == '-';
    c += x.negative;
    const char* body = c;
    while (*c == '0') ++c;
    const char* first = c;  // the canonical form starts here: a digit, or the point
    std::uint64_t v = 0;    // (wraps on a long text, whose digit count then tells)
    unsigned d = 0;
    while ((d = digit_of(*c)) <= 9) v = v * 10 + d, ++c;
    x.whole_value = v;
    const char* last = c;  // and ends here: after the last digit that is not a trailing zero
    x.dot = static_cast<std::uint32_t>(c - text);
    x.whole = static_cast<int>(c - first);
    x.point = *c == '.';
    x.decimals = 0;
    if (x.point) {
        const char* fraction = ++c;
        while (digit_of(*c) <= 9) ++c;
        // The zeros that end the fraction are not in the canonical form.
        const char* taken = c;
        while (taken > fraction && taken[-1] == '0') --taken;
        if (taken != fraction) last = taken;
        x.decimals = static_cast<int>(taken - fraction);
    }
    if (c != end) return false;
    x.body = static_cast<std::uint32_t>(body - text);
    x.begin = static_cast<std::uint32_t>(first - text);
    x.end = static_cast<std::uint32_t>(last - text);
    if (is_zero(x)) x.begin = x.end;
    // A zero is canonical only as "0" (and "-0").
    x.canonical =
        !blanks && (is_zero(x) ? end - body == 1 && *body == '0' : first == body && last == end);
    return true;
}

// The value of the canonical digits of a scanned number of at most 19 of them: the fraction's
// are read only here, where a caller wants them.
LUMO_INLINE std::uint64_t value_of(const std::string& s, const Scan& x) {
    std::uint64_t v = x.whole_value;
    const char* c = s.data() + x.dot + 1;
    for (int i = 0; i < x.decimals; ++i) v = v * 10 + digit_of(c[i]);
    return v;
}

// Moves n characters down to dst, which may overlap them: everything is loaded before
// anything is stored (a library call costs more than the move at a number's lengths).
LUMO_INLINE void move_down(char* dst, const char* src, std::size_t n) {
    if (n > 32) {
        std::memmove(dst, src, n);
    } else if (n >= 16) {
        char head[16], tail[16];
        std::memcpy(head, src, 16);
        std::memcpy(tail, src + n - 16, 16);
        std::memcpy(dst, head, 16);
        std::memcpy(dst + n - 16, tail, 16);
    } else if (n >= 8) {
        std::uint64_t head, tail;
        std::memcpy(&head, src, 8);
        std::memcpy(&tail, src + n - 8, 8);
        std::memcpy(dst, &head, 8);
        std::memcpy(dst + n - 8, &tail, 8);
    } else if (n >= 4) {
        std::uint32_t head, tail;
        std::memcpy(&head, src, 4);
        std::memcpy(&tail, src + n - 4, 4);
        std::memcpy(dst, &head, 4);
        std::memcpy(dst + n - 4, &tail, 4);
    } else if (n >= 2) {
        std::uint16_t head, tail;
        std::memcpy(&head, src, 2);
        std::memcpy(&tail, src + n - 2, 2);
        std::memcpy(dst, &head, 2);
        std::memcpy(dst + n - 2, &tail, 2);
    } else if (n == 1) {
        *dst = *src;
    }
}

// Zero as "0", or "-0" when asked.
inline void assign_zero(std::string& out, bool minus) {
    out.resize(minus ? 2 : 1);
    out[0] = minus ? '-' : '0';
    if (minus) out[1] = '0';
}

// s (the text x was read from) becomes its canonical form, cut out in place; a zero becomes
// "-0" when it was negative and minus_on_zero, else "0".
LUMO_INLINE void put_back(std::string& s, const Scan& x, bool minus_on_zero) {
    if (is_zero(x)) {
        bool minus = x.negative && minus_on_zero;
        if (!x.canonical || minus != x.negative) assign_zero(s, minus);
        return;
    }
    if (x.canonical) return;
    // The canonical form goes to the front (after the "-"), unless it is there already.
    std::size_t at = x.negative ? 1 : 0, length = x.end - x.begin;
    if (x.begin != at) {
        move_down(s.data() + at, s.data() + x.begin, length);
        if (x.negative) s[0] = '-';
    }
    s.erase(at + length);
}

// The significant digits of a plain number as one run (no sign, point, leading or trailing
// zeros) and the power of ten of the first, for the limb and binary paths.
struct Digits {
    int n = 0;  // 0 for a zero
    int e = 0;
    char d[max_plain_chars];
};

// For a text of at most max_plain_chars characters.
void take_digits(const std::string& s, const Scan& x, Digits& p);

}  // namespace dec_detail
