// Addition and subtraction of plain numbers: operands of at most 18 digits as 64-bit whole
// numbers aligned at their points; longer ones straight on the characters, the two texts aligned
// at their points and summed (or the smaller magnitude taken from the larger) from the right into
// one buffer, which then loses its leading and trailing zeros. Other texts go to the digit-text
// algorithms.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "decimal/decimal.hpp"
#include "decimal/decimal_internal.hpp"
#include "decimal/plain_number.hpp"
#include "decimal/short_number.hpp"

namespace {

// A plain operand seen in place: integer digits [ip, ip + il), fraction digits [fp, fp + fl).
struct Operand {
    bool negative = false;
    bool canonical = false;
    const char* ip = nullptr;
    const char* fp = nullptr;
    int il = 0, fl = 0;
};

bool read_operand(const std::string& s, Operand& x) {
    const char* c = s.data();
    const char* end = c + s.size();
    while (c < end && *c == ' ') ++c;
    bool blanks = c != s.data();
    x.negative = c < end && *c == '-';
    if (x.negative) ++c;
    const char* body = c;
    const char* point = nullptr;
    if (!dec_detail::find_point(body, end, point)) return false;
    x.ip = body;
    x.il = static_cast<int>((point ? point : end) - body);
    x.fp = point ? point + 1 : end;
    x.fl = static_cast<int>(end - x.fp);
    // Leading zeros stripped: a canonical body starts with a non-zero digit or the point,
    // or is the single "0"; a fraction ends with a non-zero digit.
    std::size_t len = static_cast<std::size_t>(end - body);
    x.canonical = !blanks && len > 0 &&
                  (body[0] != '0' ? (!point || (x.fl > 0 && end[-1] != '0')) : len == 1);
    return true;
}

// Magnitude order of two operands.
int compare_magnitude(const Operand& a, const Operand& b) {
    const char* ai = a.ip;
    int al = a.il;
    while (al > 0 && *ai == '0') ++ai, --al;
    const char* bi = b.ip;
    int bl = b.il;
    while (bl > 0 && *bi == '0') ++bi, --bl;
    if (al != bl) return al < bl ? -1 : 1;
    int c = std::memcmp(ai, bi, static_cast<std::size_t>(al));
    if (c != 0) return c < 0 ? -1 : 1;
    int n = std::max(a.fl, b.fl);
    for (int i = 0; i < n; ++i) {
        char x = i < a.fl ? a.fp[i] : '0', y = i < b.fl ? b.fp[i] : '0';
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// Copies a run of a few characters; a plain loop rather than a library call, which costs more
// than the copy at these lengths.
#if defined(__GNUC__) && !defined(__clang__)
#define LUMO_PLAIN_LOOP [[gnu::optimize("no-tree-loop-distribute-patterns")]]
#else
#define LUMO_PLAIN_LOOP
#endif
LUMO_PLAIN_LOOP void copy_run(char* dst, const char* src, int n) {
    for (; n >= 8; n -= 8, dst += 8, src += 8) std::memcpy(dst, src, 8);
    for (; n > 0; --n) *dst++ = *src++;
}

// The buffer holds the result as [integer digits][point][f fraction digits]: the fraction is
// written to the right of point, the integer digits to its left; the first character written
// is returned. Where only one operand has digits they are copied; the digit-by-digit loop runs
// only where both overlap.
char* sum_digits(const Operand& a, const Operand& b, char* point) {
    const Operand& lf = a.fl >= b.fl ? a : b;
    int common = std::min(a.fl, b.fl);
    copy_run(point + 1 + common, lf.fp + common, lf.fl - common);
    int carry = 0;
    for (int k = common - 1; k >= 0; --k) {
        int v = a.fp[k] + b.fp[k] - 2 * '0' + carry;
        carry = v >= 10;
        point[1 + k] = static_cast<char>('0' + (carry ? v - 10 : v));
    }
    char* q = point;
    const char* ae = a.ip + a.il;
    const char* be = b.ip + b.il;
    int overlap = std::min(a.il, b.il);
    for (int k = 1; k <= overlap; ++k) {
        int v = ae[-k] + be[-k] - 2 * '0' + carry;
        carry = v >= 10;
        *--q = static_cast<char>('0' + (carry ? v - 10 : v));
    }
    const char* le = a.il >= b.il ? ae : be;
    int longer = std::max(a.il, b.il);
    int k = overlap + 1;
    for (; k <= longer && carry; ++k) {
        int v = le[-k] - '0' + 1;
        carry = v >= 10;
        *--q = static_cast<char>('0' + (carry ? v - 10 : v));
    }
    q -= longer - k + 1;
    copy_run(q, le - longer, longer - k + 1);
    *--q = static_cast<char>('0' + carry);
    return q;
}

// |a| - |b| for |a| >= |b|, laid out like sum_digits; w is the longer integer part.
char* difference_digits(const Operand& a, const Operand& b, int w, char* point) {
    int borrow = 0;
    int common = std::min(a.fl, b.fl);
    if (a.fl >= b.fl) {
        copy_run(point + 1 + common, a.fp + common, a.fl - common);
    } else {
        for (int k = b.fl - 1; k >= common; --k) {
            int v = '0' - b.fp[k] - borrow;
            borrow = v < 0;
            point[1 + k] = static_cast<char>('0' + (borrow ? v + 10 : v));
        }
    }
    for (int k = common - 1; k >= 0; --k) {
        int v = a.fp[k] - b.fp[k] - borrow;
        borrow = v < 0;
        point[1 + k] = static_cast<char>('0' + (borrow ? v + 10 : v));
    }
    char* q = point;
    const char* ae = a.ip + a.il;
    const char* be = b.ip + b.il;
    int overlap = std::min(a.il, b.il);
    for (int k = 1; k <= overlap; ++k) {
        int v = ae[-k] - be[-k] - borrow;
        borrow = v < 0;
        *--q = static_cast<char>('0' + (borrow ? v + 10 : v));
    }
    int k = overlap + 1;
    if (a.il >= b.il) {
        for (; k <= a.il && borrow; ++k) {
            int v = ae[-k] - '0' - 1;
            borrow = v < 0;
            *--q = static_cast<char>('0' + (borrow ? v + 10 : v));
        }
        q -= a.il - k + 1;
        copy_run(q, ae - a.il, a.il - k + 1);
        k = a.il + 1;
    }
    for (; k <= w; ++k) {  // leading zeros of a longer subtrahend
        int v = (k <= a.il ? ae[-k] - '0' : 0) - (k <= b.il ? be[-k] - '0' : 0) - borrow;
        borrow = v < 0;
        *--q = static_cast<char>('0' + (borrow ? v + 10 : v));
    }
    return q;
}

// Canonical text of the digits [p, point) "." [point + 1, end), with "-" when asked; there is
// room for the sign before p.
void write_result(std::string& out, bool minus, char* p, char* point, char* end) {
    while (end > point + 1 && end[-1] == '0') --end;
    if (end == point + 1) end = point;
    while (p < point && *p == '0') ++p;
    if (p == end) {
        out.assign(1, '0');
        return;
    }
    if (minus) *--p = '-';
    out.assign(p, static_cast<std::size_t>(end - p));
}

void combine(const Operand& a, const Operand& b, bool subtract, std::string& out) {
    int f = std::max(a.fl, b.fl), w = std::max(a.il, b.il);
    char buf[2 * dec_detail::max_plain_chars + 8];
    char* point = buf + w + 3;
    char* end = point + 1 + f;
    *point = '.';
    bool nb = b.negative != subtract;
    if (a.negative == nb) {
        write_result(out, a.negative, sum_digits(a, b, point), point, end);
        return;
    }
    int c = compare_magnitude(a, b);
    if (c == 0) {
        out.assign(1, '0');
        return;
    }
    char* p = c > 0 ? difference_digits(a, b, w, point) : difference_digits(b, a, w, point);
    write_result(out, c > 0 ? a.negative : nb, p, point, end);
}

// Operands come back canonical; a zero keeps its minus only where the sign rules leave it.
// The canonical text lies inside the operand's own: from its first significant digit (or
// its point, when the whole part is zeros) to its last significant fraction digit (or the
// end of the whole part), with the "-" written just before it, so it is cut out in place.
void put_back(std::string& s, const Operand& x, bool keep_minus) {
    if (x.canonical && !x.negative) return;
    const char* whole_end = x.ip + x.il;
    const char* begin = x.ip;
    while (begin < whole_end && *begin == '0') ++begin;
    const char* end = x.fp + x.fl;
    while (end > x.fp && end[-1] == '0') --end;
    bool fraction = end > x.fp;
    if (begin == whole_end && !fraction) {
        dec_detail::assign_zero(s, x.negative && keep_minus);
        return;
    }
    if (!fraction)
        end = whole_end;
    else if (begin == whole_end)
        begin = x.fp - 1;  // the point leads, as in ".5"
    auto from = static_cast<std::size_t>(begin - s.data());
    auto to = static_cast<std::size_t>(end - s.data());
    if (x.negative) s[--from] = '-';  // the sign, a blank or a zero stood there
    s.resize(to);
    if (from > 0) s.erase(0, from);
}

// Whether both texts may be short numbers: a long one is not read twice.
bool short_sizes(const std::string& a, const std::string& b) {
    return a.size() <= dec_detail::max_short_chars && b.size() <= dec_detail::max_short_chars;
}

// Both operands short: the sum or difference of the two whole numbers scaled to the same
// decimals. False when scaling would take one past 18 digits.
bool combine_short(const dec_detail::Short& a, const dec_detail::Short& b, bool subtract,
                   std::string& out) {
    int f = std::max(a.decimals, b.decimals);
    int sa = f - a.decimals, sb = f - b.decimals;
    if (a.digits + sa > dec_detail::max_short_digits ||
        b.digits + sb > dec_detail::max_short_digits)
        return false;
    std::uint64_t x = a.v * dec_detail::power_of_ten(sa), y = b.v * dec_detail::power_of_ten(sb);
    bool nb = b.negative != subtract;
    if (a.negative == nb) {
        std::uint64_t r = x + y;
        dec_detail::write_short(out, a.negative && r != 0, r, f);
    } else if (x >= y) {
        dec_detail::write_short(out, a.negative && x != y, x - y, f);
    } else {
        dec_detail::write_short(out, nb, y - x, f);
    }
    return true;
}

bool readable(const std::string& a, const std::string& b, Operand& x, Operand& y) {
    return a.size() <= static_cast<std::size_t>(dec_detail::max_plain_chars) &&
           b.size() <= static_cast<std::size_t>(dec_detail::max_plain_chars) &&
           read_operand(a, x) && read_operand(b, y);
}

}  // namespace

void dec_add(std::string& a, std::string& b, std::string& sum) {
    dec_detail::Short sx, sy;
    if (short_sizes(a, b) && dec_detail::read_short(a, true, sx) &&
        dec_detail::read_short(b, true, sy) && combine_short(sx, sy, false, sum)) {
        dec_detail::put_back_short(a, sx, sx.negative && !sy.negative);
        dec_detail::put_back_short(b, sy, !sx.negative && sy.negative);
        return;
    }
    Operand x, y;
    if (!readable(a, b, x, y)) {
        dec_detail::add_general(a, b, sum);
        return;
    }
    combine(x, y, false, sum);
    bool keep_a = x.negative && !y.negative, keep_b = !x.negative && y.negative;
    put_back(a, x, keep_a);
    put_back(b, y, keep_b);
}

void dec_sub(std::string& a, std::string& b, std::string& difference) {
    dec_detail::Short sx, sy;
    if (short_sizes(a, b) && dec_detail::read_short(a, true, sx) &&
        dec_detail::read_short(b, true, sy) && combine_short(sx, sy, true, difference)) {
        dec_detail::put_back_short(a, sx, false);
        dec_detail::put_back_short(b, sy, !sx.negative && sy.negative);
        return;
    }
    Operand x, y;
    if (!readable(a, b, x, y)) {
        dec_detail::sub_general(a, b, difference);
        return;
    }
    combine(x, y, true, difference);
    bool keep_b = !x.negative && y.negative;
    put_back(a, x, false);
    put_back(b, y, keep_b);
}
