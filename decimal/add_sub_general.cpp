// Addition and subtraction digit by digit on the texts themselves, points aligned. This is
// the path for operands that hold other characters than a sign, digits and one point.
#include <utility>

#include "decimal/decimal.hpp"
#include "decimal/decimal_internal.hpp"

namespace dec_detail {
namespace {

// Unsigned text with a point; returns the sign.
int to_addend(std::string& x) {
    std::size_t n = 0;
    while (n < x.size() && x[n] == ' ') ++n;
    x.erase(0, n);
    int sign = 1;
    if (!x.empty() && x[0] == '-') {
        x.erase(0, 1);
        sign = -1;
    }
    strip_leading_zeros(x);
    // Gives a whole number a closing point too, so that align finds one in both texts.
    if (x.find('.') == std::string::npos) x.push_back('.');
    return sign;
}

// Columns of the result count from 1: f of them follow the point, w is the point's own, n the
// last; ia and ib are the positions under column n.
struct Layout {
    long f, w, n, ia, ib;
};

// For 12.5 and .25 this gives f 2, w 3, n 5 and ia 5, one past the end of a, where digit_at
// supplies the missing 0.
Layout align(const std::string& a, const std::string& b) {
    long la = static_cast<long>(a.size()), lb = static_cast<long>(b.size());
    long pa = point_pos(a), pb = point_pos(b);
    Layout l{};
    l.f = std::max(la - pa, lb - pb);
    l.w = std::max(pa, pb);
    l.n = l.f + l.w;
    l.ia = pa + l.f;
    l.ib = pb + l.f;
    return l;
}

}  // namespace

void add_general(std::string& a, std::string& b, std::string& sum) {
    int sa = to_addend(a), sb = to_addend(b);
    // Both signs are off by now, so the subtraction sees two magnitudes and cannot call back here;
    // the minus is restored afterwards.
    if (sa < 0 && sb > 0) {
        sub_general(b, a, sum);
        a.insert(0, 1, '-');
        return;
    }
    if (sa > 0 && sb < 0) {
        sub_general(a, b, sum);
        b.insert(0, 1, '-');
        return;
    }
    Layout l = align(a, b);
    std::string r(static_cast<std::size_t>(l.n), ' ');
    int carry = 0;
    for (long i = l.n; i >= 1; --i, --l.ia, --l.ib) {
        // The carry passes over the point column unchanged, while the loop still steps both
        // operand positions.
        if (i == l.w) {
            r[static_cast<std::size_t>(i - 1)] = '.';
            continue;
        }
        int v = carry + digit_at(a, l.ia) + digit_at(b, l.ib);
        carry = v / 10;
        r[static_cast<std::size_t>(i - 1)] = static_cast<char>('0' + v % 10);
    }
    // .9 plus .2 fills the columns with .1, and the carry left over makes it 1.1.
    if (carry == 1) r.insert(0, 1, '1');
    if (sa < 0) {
        a.insert(0, 1, '-');
        b.insert(0, 1, '-');
        r.insert(0, 1, '-');
    }
    dec_normalize(a);
    dec_normalize(b);
    dec_normalize(r);
    sum = r;
}

void sub_general(std::string& a, std::string& b, std::string& difference) {
    int sa = to_addend(a), sb = to_addend(b);
    // -a - b equals -(a + b), so both go in negative; b had no minus of its own and loses it
    // afterwards.
    if (sa < 0 && sb > 0) {
        a.insert(0, 1, '-');
        b.insert(0, 1, '-');
        add_general(a, b, difference);
        dec_abs(b);
        return;
    }
    if (sa > 0 && sb < 0) {
        add_general(a, b, difference);
        b.insert(0, 1, '-');
        return;
    }
    int s = sa;
    Layout l = align(a, b);
    std::string r(static_cast<std::size_t>(l.n), ' ');
    // The larger magnitude must be on top, or a borrow would remain after the first column. 5 - 8
    // runs as 8 - 5, and the flipped sign makes it -3.
    bool exchanged = dec_greater(b, a);
    if (exchanged) {
        std::swap(a, b);
        std::swap(l.ia, l.ib);
    }
    int borrow = 0;
    for (long i = l.n; i >= 1; --i, --l.ia, --l.ib) {
        if (i == l.w) {
            r[static_cast<std::size_t>(i - 1)] = '.';
            continue;
        }
        int v = digit_at(a, l.ia) - digit_at(b, l.ib) - borrow;
        borrow = v < 0 ? 1 : 0;
        if (v < 0) v += 10;
        r[static_cast<std::size_t>(i - 1)] = static_cast<char>('0' + v);
    }
    if (s < 0) {
        a.insert(0, 1, '-');
        b.insert(0, 1, '-');
    }
    if (exchanged) {
        std::swap(a, b);
        s = -s;
    }
    if (s < 0) r.insert(0, 1, '-');
    dec_normalize(a);
    dec_normalize(b);
    dec_normalize(r);
    difference = r;
}

}  // namespace dec_detail
