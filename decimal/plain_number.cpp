// Reading plain numbers and writing canonical text for the fast paths.
#include "decimal/plain_number.hpp"

#include <cstring>

namespace dec_detail {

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
    for (; c < end; ++c) {
        if (static_cast<unsigned>(*c - '0') > 9) {
            if (*c != '.' || point) return false;
            point = c;
        }
    }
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
        std::memcpy(p.d, first, static_cast<std::size_t>(p.n));
    } else {
        int left = static_cast<int>(point - first);
        p.n = static_cast<int>(last - point) + left;
        std::memcpy(p.d, first, static_cast<std::size_t>(left));
        std::memcpy(p.d + left, point + 1, static_cast<std::size_t>(last - point));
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
        std::memcpy(o, digits, static_cast<std::size_t>(n));
        o += n;
    } else if (e >= n - 1) {
        std::memcpy(o, digits, static_cast<std::size_t>(n));
        o += n;
        std::memset(o, '0', static_cast<std::size_t>(e - n + 1));
        o += e - n + 1;
    } else {
        std::memcpy(o, digits, static_cast<std::size_t>(e + 1));
        o += e + 1;
        *o++ = '.';
        std::memcpy(o, digits + e + 1, static_cast<std::size_t>(n - e - 1));
        o += n - e - 1;
    }
    return static_cast<int>(o - buf);
}

void assign_canonical(std::string& out, bool minus, const Plain& p) {
    char buf[3 * max_plain_chars];
    out.assign(buf, static_cast<std::size_t>(write_canonical(buf, minus, p.d, p.n, p.e)));
}

}  // namespace dec_detail
