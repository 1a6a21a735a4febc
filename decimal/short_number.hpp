// Plain numbers of at most 18 digits as a 64-bit whole number and a count of decimals, for the
// quickest paths of addition, subtraction and multiplication. One pass over the text reads the
// value and finds where its canonical form lies inside it, so an operand is put back by a cut
// in place; results are written straight from the binary value. The values a running
// calculator hands over (12345.00, " 1", -0.50) are all of this kind.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "decimal/plain_number.hpp"

namespace dec_detail {

inline constexpr int max_short_digits = 18;
// Longer texts are not read as short numbers at all.
inline constexpr std::size_t max_short_chars = 20;

// The paths of a few dozen instructions are made inline into their callers: a call's saving and
// restoring of registers would be a good part of them.
#if defined(__GNUC__)
#define LUMO_SHORT_PATH [[gnu::always_inline]] inline
#else
#define LUMO_SHORT_PATH inline
#endif

struct Short {
    std::uint64_t v;      // the digits of the canonical form: the value is v / 10^decimals
    int decimals;         // digits after the point, less the zeros that end them
    int digits;           // digits that went into v
    bool negative;        // "-" after the blanks
    bool point;           // the text has a point
    bool canonical;       // the text is its own canonical form
    std::uint32_t begin;  // the canonical form without its sign is [begin, end) of the text
    std::uint32_t end;
};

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

// Whether v is 1, 10, 100, ...
inline bool is_power_of_ten(std::uint64_t v) {
    if (v == 0) return false;
    int k = ((63 - __builtin_clzll(v)) * 1233) >> 12;  // digits - 1, or one less
    if (k < 19 && power_of_ten(k + 1) <= v) ++k;
    return v == power_of_ten(k);
}

// The value of a digit character, or a number above 9 for anything else.
inline unsigned digit_of(char c) {
    return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
}

// Moves n characters (at most 32) down to dst, which may overlap them: everything is loaded
// before anything is stored.
LUMO_SHORT_PATH void move_down(char* dst, const char* src, std::size_t n) {
    if (n >= 16) {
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

// False when s is not a plain number (leading blanks allowed only when skip_blanks) or has
// more than 18 digits after the leading zeros of its whole part.
LUMO_SHORT_PATH bool read_short(const std::string& s, bool skip_blanks, Short& x) {
    if (s.size() > max_short_chars) return false;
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
    std::uint64_t v = 0;    // (wraps on a long text, which the digit count then refuses)
    unsigned d = 0;
    while ((d = digit_of(*c)) <= 9) v = v * 10 + d, ++c;
    const char* last = c;  // and ends here: after the last digit that is not a trailing zero
    int whole = static_cast<int>(c - first);
    x.point = *c == '.';
    x.decimals = 0;
    if (x.point) {
        // The zeros that end the fraction stay out of v: they are not in the canonical form.
        const char* fraction = ++c;
        const char* taken = fraction;  // the digits before it are in v
        for (; (d = digit_of(*c)) <= 9; ++c) {
            if (d == 0) continue;
            v = v * power_of_ten(static_cast<int>(c + 1 - taken)) + d;
            taken = c + 1;
        }
        if (taken != fraction) last = taken;
        x.decimals = static_cast<int>(taken - fraction);
    }
    if (c != end) return false;
    x.digits = whole + x.decimals;
    if (x.digits > max_short_digits) return false;
    x.v = v;
    x.begin = static_cast<std::uint32_t>(first - text);
    x.end = static_cast<std::uint32_t>(last - text);
    // A zero is canonical only as "0" (and "-0", where the caller keeps its minus).
    x.canonical =
        !blanks && (v == 0 ? end - body == 1 && *body == '0' : first == body && last == end);
    return true;
}

// Writes the last `count` digits of r (leading zeros included) backwards, two at a time,
// ending before p; returns the digits left.
LUMO_SHORT_PATH std::uint64_t put_digits_back(char*& p, std::uint64_t r, int count) {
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
LUMO_SHORT_PATH void write_short(std::string& out, bool minus, std::uint64_t r, int decimals) {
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

// s (the text x was read from) becomes its canonical form; a zero becomes "-0" when it was
// negative and minus_on_zero, else "0".
LUMO_SHORT_PATH void put_back_short(std::string& s, const Short& x, bool minus_on_zero) {
    if (x.v == 0) {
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

}  // namespace dec_detail
