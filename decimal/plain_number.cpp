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
    int count = 0, point = -1, first = -1, last = -1;
    for (; c < end; ++c) {
        unsigned v = static_cast<unsigned char>(*c) - '0';
        if (v <= 9) {
            if (v != 0) {
                if (first < 0) first = count;
                last = count;
            }
            if (first >= 0) p.d[count - first] = static_cast<std::uint8_t>(v);
            ++count;
        } else if (*c == '.' && point < 0) {
            point = count;
        } else {
            return false;
        }
    }
    std::size_t body_len = static_cast<std::size_t>(end - body);
    if (first < 0) {
        p.n = 0;
        p.e = 0;
        p.canonical = !blanks && body_len == 1 && body[0] == '0';
        return true;
    }
    p.n = last - first + 1;
    p.e = (point < 0 ? count : point) - 1 - first;
    p.canonical = !blanks && body[0] != '0' && (point < 0 || (end[-1] != '0' && end[-1] != '.'));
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
    char digits[max_plain_chars];
    for (int i = 0; i < p.n; ++i) digits[i] = static_cast<char>('0' + p.d[i]);
    char buf[3 * max_plain_chars];
    out.assign(buf, static_cast<std::size_t>(write_canonical(buf, minus, digits, p.n, p.e)));
}

}  // namespace dec_detail
