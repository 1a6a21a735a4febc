// Addition and subtraction of plain numbers, read by the one scanner, with two fast paths:
// operands of at most 18 digits as 64-bit whole numbers aligned at their points, and longer
// ones straight on the characters (the texts aligned at their points and summed, or the
// smaller magnitude taken from the larger, from the right into one buffer). Other texts go to
// the digit-text algorithms (add_sub_general.cpp), the reference that tests/decimal holds
// both paths to.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "decimal/decimal.hpp"
#include "decimal/decimal_internal.hpp"
#include "decimal/number_scan.hpp"
#include "decimal/number_write.hpp"

namespace {

using dec_detail::Scan;
using dec_detail::value_of;

// The 64-bit path. Kept for the machine's commonest step and the display forms: without it
// the add loop of bench/ costs 1,012 instructions a step instead of 987, and 12345.00 + " 1"
// 659 a call instead of 571 (bench/README.md, "Fast paths"). Both operands scaled to the same
// decimals; false when that would take one past 18 digits.
bool combine_short(const std::string& ta, const Scan& a, const std::string& tb, const Scan& b,
                   bool subtract, std::string& out) {
    constexpr int max_digits = 18;  // the sum of two stays below 2 to the power 64
    int f = std::max(a.decimals, b.decimals);
    int sa = f - a.decimals, sb = f - b.decimals;
    if (digit_count(a) + sa > max_digits || digit_count(b) + sb > max_digits) return false;
    std::uint64_t x = value_of(ta, a) * dec_detail::power_of_ten(sa);
    std::uint64_t y = value_of(tb, b) * dec_detail::power_of_ten(sb);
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

// The character path. Kept for the long results of division and roots: without it the
// division loop of bench/ costs 3,100 instructions a step instead of 2,608, the root loop
// 9,506 instead of 8,744.

// The canonical digits of a plain operand in place: whole digits [ip, ip + il), fraction
// digits [fp, fp + fl), neither with a zero at its outer end.
struct Operand {
    bool negative;
    const char* ip;
    const char* fp;
    int il, fl;
};

Operand digits_of(const std::string& s, const Scan& x) {
    return {x.negative, s.data() + x.begin, s.data() + x.dot + 1, x.whole, x.decimals};
}

// Magnitude order of two operands.
int compare_magnitude(const Operand& a, const Operand& b) {
    if (a.il != b.il) return a.il < b.il ? -1 : 1;
    int c = std::memcmp(a.ip, b.ip, static_cast<std::size_t>(a.il));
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

// |a| - |b| for |a| > |b| (so a has at least as many whole digits), laid out like sum_digits.
char* difference_digits(const Operand& a, const Operand& b, char* point) {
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
    int k = 1;
    for (; k <= b.il; ++k) {
        int v = ae[-k] - be[-k] - borrow;
        borrow = v < 0;
        *--q = static_cast<char>('0' + (borrow ? v + 10 : v));
    }
    for (; k <= a.il && borrow; ++k) {
        int v = ae[-k] - '0' - 1;
        borrow = v < 0;
        *--q = static_cast<char>('0' + (borrow ? v + 10 : v));
    }
    q -= a.il - k + 1;
    copy_run(q, ae - a.il, a.il - k + 1);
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
    char* p = c > 0 ? difference_digits(a, b, point) : difference_digits(b, a, point);
    write_result(out, c > 0 ? a.negative : nb, p, point, end);
}

// a + b or a - b; false, with nothing changed, when an operand is not a plain number.
bool combine_plain(std::string& a, std::string& b, bool subtract, std::string& out) {
    Scan x, y;
    if (!dec_detail::scan_number(a, true, x) || !dec_detail::scan_number(b, true, y)) return false;
    if (!combine_short(a, x, b, y, subtract, out)) {
        constexpr std::size_t longest = dec_detail::max_plain_chars;
        if (a.size() > longest || b.size() > longest) return false;
        combine(digits_of(a, x), digits_of(b, y), subtract, out);
    }
    // Operands come back canonical; a zero keeps its minus only where the sign rules of the
    // digit-text algorithms leave it.
    dec_detail::put_back(a, x, !subtract && x.negative && !y.negative);
    dec_detail::put_back(b, y, !x.negative && y.negative);
    return true;
}

}  // namespace

void dec_add(std::string& a, std::string& b, std::string& sum) {
    if (!combine_plain(a, b, false, sum)) dec_detail::add_general(a, b, sum);
}

void dec_sub(std::string& a, std::string& b, std::string& difference) {
    if (!combine_plain(a, b, true, difference)) dec_detail::sub_general(a, b, difference);
}
