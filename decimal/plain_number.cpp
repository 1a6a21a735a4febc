// Reading plain numbers and writing canonical text for the fast paths.
#include "decimal/plain_number.hpp"

#include <cstring>

namespace dec_detail {

namespace {

// High bit set in every byte of an 8-byte load that is not a digit. A byte of 0xFA or more
// can carry into the next lane and mark a digit there too; that only sends the text to the
// digit-text path, never lets a non-digit through.
std::uint64_t non_digits(std::uint64_t x) {
    constexpr std::uint64_t high_nibbles = 0xF0F0F0F0F0F0F0F0ull, threes = 0x3030303030303030ull;
    std::uint64_t z =
        ((x & high_nibbles) ^ threes) | (((x + 0x0606060606060606ull) & high_nibbles) ^ threes);
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    return (((z & low7) + low7) | z) & ~low7;
}

// Checks that [c, end) holds digits and at most one point; point receives it (or null).
}  // namespace

bool find_point(const char* c, const char* end, const char*& point) {
    for (; end - c >= 8; c += 8) {
        std::uint64_t x;
        std::memcpy(&x, c, 8);
        for (std::uint64_t bad = non_digits(x); bad != 0; bad &= bad - 1) {
            const char* at = c + __builtin_ctzll(bad) / 8;
            if (*at != '.' || point) return false;
            point = at;
        }
    }
    for (; c < end; ++c) {
        if (static_cast<unsigned>(*c - '0') > 9) {
            if (*c != '.' || point) return false;
            point = c;
        }
    }
    return true;
}

bool parse_plain(const std::string& s, bool skip_blanks, Plain& p) {
    if (s.size() > static_cast<std::size_t>(max_plain_chars)) return false;
    const char* c = s.data();
    const char* end = c + s.size();
    bool blanks = false;
    if (skip_blanks) {
        while (c < end && *c == ' ') ++c;
        blanks = c != s.data();
    }
    p.negative = c < end && *c == '-';
    if (p.negative) ++c;
    const char* body = c;
    const char* point = nullptr;
    if (!find_point(body, end, point)) return false;
    if (!point) point = end;
    const char* first = body;
    while (first < end && (*first == '0' || *first == '.')) ++first;
    if (first == end) {
        p.n = 0;
        p.e = 0;
        p.canonical = !blanks && end - body == 1 && body[0] == '0';
        return true;
    }
    const char* last = end - 1;
    while (*last == '0' || *last == '.') --last;
    p.e = first < point ? static_cast<int>(point - first) - 1 : -static_cast<int>(first - point);
    if (first > point || last < point) {
        p.n = static_cast<int>(last - first) + 1;
        copy_small(p.d, first, static_cast<std::size_t>(p.n));
    } else {
        int left = static_cast<int>(point - first);
        p.n = static_cast<int>(last - point) + left;
        copy_small(p.d, first, static_cast<std::size_t>(left));
        copy_small(p.d + left, point + 1, static_cast<std::size_t>(last - point));
    }
    p.canonical = !blanks && body[0] != '0' && (point == end || (end[-1] != '0' && end[-1] != '.'));
    return true;
}

int write_canonical(char* buf, bool minus, const char* digits, int n, int e) {
    char* o = buf;
    if (minus) *o++ = '-';
    if (n == 0) {
        *o++ = '0';
    } else if (e < 0) {
        *o++ = '.';
        std::memset(o, '0', static_cast<std::size_t>(-e - 1));
        o += -e - 1;
        copy_small(o, digits, static_cast<std::size_t>(n));
        o += n;
    } else if (e >= n - 1) {
        copy_small(o, digits, static_cast<std::size_t>(n));
        o += n;
        std::memset(o, '0', static_cast<std::size_t>(e - n + 1));
        o += e - n + 1;
    } else {
        copy_small(o, digits, static_cast<std::size_t>(e + 1));
        o += e + 1;
        *o++ = '.';
        copy_small(o, digits + e + 1, static_cast<std::size_t>(n - e - 1));
        o += n - e - 1;
    }
    return static_cast<int>(o - buf);
}

void assign_canonical(std::string& out, bool minus, const Plain& p) {
    char buf[3 * max_plain_chars];
    out.assign(buf, static_cast<std::size_t>(write_canonical(buf, minus, p.d, p.n, p.e)));
}

}  // namespace dec_detail
