// Square root of plain numbers: the truncated root is the integer square root of the operand
// scaled so that its last wanted digit is the units digit, found by one or two Newton steps
// on limbs from a double estimate and corrected to the exact floor.
#include <algorithm>
#include <cmath>

#include "decimal/decimal.hpp"
#include "decimal/decimal_internal.hpp"
#include "decimal/limbs.hpp"
#include "decimal/plain_number.hpp"

namespace {

using dec_detail::limb_base;

constexpr int max_root_digits = 38;
constexpr int max_limbs = 24;

int add_limbs(const std::uint32_t* a, int na, const std::uint32_t* b, int nb, std::uint32_t* r) {
    int n = std::max(na, nb);
    std::uint32_t carry = 0;
    for (int i = 0; i < n; ++i) {
        std::uint32_t s = (i < na ? a[i] : 0) + (i < nb ? b[i] : 0) + carry;
        carry = s >= limb_base;
        r[i] = carry ? s - limb_base : s;
    }
    if (carry) r[n++] = carry;
    return n;
}

int halve(std::uint32_t* x, int n) {
    std::uint64_t rem = 0;
    for (int i = n - 1; i >= 0; --i) {
        std::uint64_t cur = rem * limb_base + x[i];
        x[i] = static_cast<std::uint32_t>(cur / 2);
        rem = cur % 2;
    }
    return dec_detail::trim_limbs(x, n);
}

void step(std::uint32_t* x, int& n, int by) {
    if (by > 0) {
        for (int i = 0;; ++i) {
            if (i == n) x[n++] = 0;
            if (++x[i] < limb_base) break;
            x[i] = 0;
        }
    } else {
        for (int i = 0;; ++i) {
            if (x[i]-- != 0) break;
            x[i] = limb_base - 1;
        }
        n = dec_detail::trim_limbs(x, n);
    }
}

// -1, 0, +1 comparing r squared with m.
int compare_square(const std::uint32_t* r, int nr, const std::uint32_t* m, int nm) {
    std::uint32_t sq[2 * max_limbs];
    dec_detail::multiply_limbs(r, nr, r, nr, sq);
    return dec_detail::compare_limbs(sq, dec_detail::trim_limbs(sq, 2 * nr), m, nm);
}

// r = the largest whole number whose square does not exceed m; returns its limb count.
int integer_sqrt(const std::uint32_t* m, int nm, int root_digits, std::uint32_t* r) {
    // A double estimate of the root from the top limbs, good to about 1e-16, in the top
    // limbs of r.
    double mv = 0;
    int top = std::max(0, nm - 3);
    for (int i = nm - 1; i >= top; --i) mv = mv * limb_base + m[i];
    double rv = std::sqrt(mv);
    int shift = top;  // the root of m is rv times the base to the power top / 2
    if (shift % 2 != 0) rv *= std::sqrt(static_cast<double>(limb_base)), --shift;
    int nr = 1;
    while (rv >= limb_base) rv /= limb_base, ++nr;
    nr += shift / 2;
    for (int i = 0; i < nr; ++i) r[i] = 0;
    for (int i = nr - 1; i >= 0 && i >= nr - 3; --i) {  // the top limb may hold one digit
        std::uint32_t limb = static_cast<std::uint32_t>(std::clamp(rv, 0.0, limb_base - 1.0));
        r[i] = limb;
        rv = (rv - limb) * limb_base;
    }
    if (r[nr - 1] == 0) r[nr - 1] = 1;
    // Each step squares the relative error of the estimate.
    for (int k = root_digits > 31 ? 2 : 1; k > 0; --k) {
        std::uint32_t q[max_limbs], s[max_limbs];
        int nq = 1;
        if (nm < nr) {
            q[0] = 0;
        } else {
            dec_detail::divide_limbs(m, nm, r, nr, q);
            nq = dec_detail::trim_limbs(q, nm - nr + 1);
        }
        int ns = add_limbs(r, nr, q, nq, s);
        nr = halve(s, ns);
        std::copy(s, s + nr, r);
    }
    // A Newton step never lands below the integer root; it may land a unit above it.
    while (compare_square(r, nr, m, nm) > 0) step(r, nr, -1);
    return nr;
}

}  // namespace

void dec_sqrt(std::string& x, std::string& root) {
    dec_detail::Plain p;
    if (!dec_detail::parse_plain(x, false, p)) {
        dec_detail::sqrt_general(x, root);
        return;
    }
    if (p.negative) {
        root.assign(dec_error_text);
        return;
    }
    if (p.n == 0) {
        root.assign(1, '0');
        if (!p.canonical) x.assign(1, '0');
        return;
    }
    int e = p.e;
    int digits = std::max({static_cast<int>(dec_precision), e / 2 + 1, 1});
    if (digits > max_root_digits) {
        dec_detail::sqrt_general(x, root);
        return;
    }
    int first = e >= 0 ? e / 2 : -((-e + 1) / 2);  // power of ten of the root's first digit
    int last = first - digits + 1;
    int k = (e - p.n + 1) - 2 * last;  // m = the operand times ten to the power -2 last
    std::uint32_t m[max_limbs], r[max_limbs];
    int nm = k >= 0 ? dec_detail::limbs_from_digits(p.d, p.n, k, m)
                    : dec_detail::limbs_from_digits(p.d, p.n + k, 0, m);
    nm = dec_detail::trim_limbs(m, nm);
    int nr = integer_sqrt(m, nm, digits, r);
    char text[9 * max_limbs];
    int len = dec_detail::limbs_to_chars(r, nr, text);
    while (len > 1 && text[len - 1] == '0') --len, ++last;
    char buf[9 * max_limbs + 2 * dec_detail::max_plain_chars];
    root.assign(buf, static_cast<std::size_t>(
                         dec_detail::write_canonical(buf, false, text, len, last + len - 1)));
    if (!p.canonical) dec_detail::assign_canonical(x, false, p);
}
