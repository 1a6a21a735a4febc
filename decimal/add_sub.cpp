// Addition and subtraction of plain numbers: both are laid out on one column grid (points
// aligned), summed or subtracted with the larger magnitude on top, and the result written
// once. Other texts go to the digit-text algorithms.
#include <algorithm>
#include <cstring>

#include "decimal/decimal.hpp"
#include "decimal/decimal_internal.hpp"
#include "decimal/plain_number.hpp"

namespace {

using dec_detail::Plain;

// -1, 0, +1 as |a| is below, equal to, above |b|.
int compare_magnitude(const Plain& a, const Plain& b) {
    if (a.n == 0 || b.n == 0) return (a.n != 0) - (b.n != 0);
    if (a.e != b.e) return a.e < b.e ? -1 : 1;
    int n = std::min(a.n, b.n);
    int c = std::memcmp(a.d, b.d, static_cast<std::size_t>(n));
    if (c != 0) return c < 0 ? -1 : 1;
    return (a.n > b.n) - (a.n < b.n);
}

// Column k of the grid holds the digit of ten to the power low + k.
void place(const Plain& p, int low, std::uint8_t* grid) {
    for (int i = 0; i < p.n; ++i) grid[p.e - i - low] = p.d[i];
}

// a + b, or a - b, of two plain numbers, into out.
void combine(const Plain& a, const Plain& b, bool subtract, std::string& out) {
    bool na = a.negative, nb = b.negative != subtract;
    if (a.n == 0 && b.n == 0) {
        out.assign(1, '0');
        return;
    }
    int top = a.n == 0 ? b.e : b.n == 0 ? a.e : std::max(a.e, b.e);
    int low_a = a.e - a.n + 1, low_b = b.e - b.n + 1;
    int low = a.n == 0 ? low_b : b.n == 0 ? low_a : std::min(low_a, low_b);
    int width = top - low + 1;
    std::uint8_t x[2 * dec_detail::max_plain_chars + 4], y[2 * dec_detail::max_plain_chars + 4];
    std::memset(x, 0, static_cast<std::size_t>(width + 1));
    std::memset(y, 0, static_cast<std::size_t>(width + 1));
    bool minus;
    if (na == nb) {
        place(a, low, x);
        place(b, low, y);
        int carry = 0;
        for (int k = 0; k <= width; ++k) {
            int v = x[k] + y[k] + carry;
            carry = v >= 10;
            x[k] = static_cast<std::uint8_t>(carry ? v - 10 : v);
        }
        minus = na;
    } else {
        int c = compare_magnitude(a, b);
        if (c == 0) {
            out.assign(1, '0');
            return;
        }
        place(c > 0 ? a : b, low, x);
        place(c > 0 ? b : a, low, y);
        int borrow = 0;
        for (int k = 0; k < width; ++k) {
            int v = x[k] - y[k] - borrow;
            borrow = v < 0;
            x[k] = static_cast<std::uint8_t>(borrow ? v + 10 : v);
        }
        minus = c > 0 ? na : nb;
    }
    int hi = width;
    while (x[hi] == 0) --hi;
    int lo = 0;
    while (x[lo] == 0) ++lo;
    char digits[2 * dec_detail::max_plain_chars + 4];
    int n = 0;
    for (int k = hi; k >= lo; --k) digits[n++] = static_cast<char>('0' + x[k]);
    char buf[6 * dec_detail::max_plain_chars];
    out.assign(buf, static_cast<std::size_t>(
                        dec_detail::write_canonical(buf, minus, digits, n, low + hi)));
}

// Operands come back canonical; a zero keeps its minus only where the sign rules leave it.
void put_back(std::string& s, const Plain& p, bool keep_minus) {
    if (p.canonical && !(p.negative && p.n == 0)) return;
    dec_detail::assign_canonical(s, p.negative && (p.n > 0 || keep_minus), p);
}

}  // namespace

void dec_add(std::string& a, std::string& b, std::string& sum) {
    Plain pa, pb;
    if (!dec_detail::parse_plain(a, true, pa) || !dec_detail::parse_plain(b, true, pb)) {
        dec_detail::add_general(a, b, sum);
        return;
    }
    combine(pa, pb, false, sum);
    put_back(a, pa, pa.negative && !pb.negative);
    put_back(b, pb, !pa.negative && pb.negative);
}

void dec_sub(std::string& a, std::string& b, std::string& difference) {
    Plain pa, pb;
    if (!dec_detail::parse_plain(a, true, pa) || !dec_detail::parse_plain(b, true, pb)) {
        dec_detail::sub_general(a, b, difference);
        return;
    }
    combine(pa, pb, true, difference);
    put_back(a, pa, false);
    put_back(b, pb, !pa.negative && pb.negative);
}
