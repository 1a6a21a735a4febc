// Multiplication and division of plain numbers, read by the one scanner. Products of at most
// 19 digits are made in one 64-bit multiplication, longer ones on base ten-to-the-9 limbs;
// quotients by a divisor of up to 8 digits by the short division of the digit-text algorithm,
// run on the digits as they were read. Other operands go to the digit-text algorithms
// (mul_div_general.cpp), the reference that tests/decimal holds these paths to: the exact
// product, and the quotient of the first W digits of the dividend by the divisor, where W is
// the working digit count.
#include <algorithm>
#include <cstdint>

#include "decimal/decimal.hpp"
#include "decimal/decimal_internal.hpp"
#include "decimal/limbs.hpp"
#include "decimal/number_scan.hpp"
#include "decimal/number_write.hpp"

namespace {

using dec_detail::Digits;
using dec_detail::Scan;

// Whether v is 1, 10, 100, ...
bool is_power_of_ten(std::uint64_t v) {
    if (v == 0) return false;
    int k = ((63 - __builtin_clzll(v)) * 1233) >> 12;  // digits - 1, or one less
    if (k < 19 && dec_detail::power_of_ten(k + 1) <= v) ++k;
    return v == dec_detail::power_of_ten(k);
}

bool is_power_of_ten(const Digits& p) {
    return p.n == 1 && p.d[0] == '1';
}

// Both texts plain and short enough for the buffers of the limbs.
LUMO_INLINE bool scan_both(const std::string& a, const std::string& b, bool blanks_in_b, Scan& x,
                           Scan& y) {
    constexpr std::size_t longest = dec_detail::max_plain_chars;
    return a.size() <= longest && b.size() <= longest && dec_detail::scan_number(a, false, x) &&
           dec_detail::scan_number(b, blanks_in_b, y);
}

// A keyed second factor loses only the zeros that end its fraction, and then its point.
void cut_keyed_fraction(std::string& b) {
    std::size_t end = b.size();
    while (b[end - 1] == '0') --end;
    if (b[end - 1] == '.') --end;
    b.resize(end);
}

// The exact product of two plain numbers of any length, on limbs. Kept for the long factors
// of roots and remainders: without it the root loop of bench/ costs 12,650 instructions a
// step instead of 8,744, the division loop 2,950 instead of 2,608.
void multiply_long(const Digits& pa, const Digits& pb, bool minus, std::string& product) {
    std::uint32_t x[16], y[16], r[32];
    int nx = dec_detail::limbs_from_digits(pa.d, pa.n, 0, x);
    int ny = dec_detail::limbs_from_digits(pb.d, pb.n, 0, y);
    dec_detail::multiply_limbs(x, nx, y, ny, r);
    char digits[9 * 32];
    int len = dec_detail::limbs_to_chars(r, nx + ny, digits);
    dec_detail::write_digits(product, minus, digits, len, (pa.e - pa.n + 1) + (pb.e - pb.n + 1));
}

}  // namespace

// The rules of the digit-text algorithm for the operands: a zero second factor gives "0" and
// leaves both as they were, so does a power-of-ten one (the product is the first factor
// shifted); otherwise both come back canonical, a "-" kept even on zero. A second factor with
// the leading blank of a keyed number (" 1") is read there with the blank as a zero digit:
// never a power of ten, and it loses only the zeros that end its fraction (and then its
// point). A blank before a sign is left to that algorithm.
void dec_mul(std::string& a, std::string& b, std::string& product) {
    Scan x, y;
    bool keyed = !b.empty() && b[0] == ' ';
    if (!scan_both(a, b, keyed, x, y) || (keyed && y.negative)) {
        dec_detail::mul_general(a, b, product);
        return;
    }
    if (is_zero(y)) {
        product.assign(1, '0');
        return;
    }
    bool minus = x.negative != y.negative;
    bool shift = false;
    // The 64-bit path. Kept for the display forms the machine multiplies: without it
    // 12345.00 times a keyed " 1" costs 913 instructions a call instead of 499.
    if (digit_count(x) + digit_count(y) <= dec_detail::max_value_digits) {
        std::uint64_t factor = dec_detail::value_of(b, y);
        dec_detail::write_short(product, minus, dec_detail::value_of(a, x) * factor,
                                x.decimals + y.decimals);
        shift = !keyed && is_power_of_ten(factor);
    } else {
        Digits pa, pb;
        dec_detail::take_digits(a, x, pa);
        dec_detail::take_digits(b, y, pb);
        shift = !keyed && is_power_of_ten(pb);
        if (shift)
            dec_detail::write_canonical(product, minus, pa.d, pa.n, pa.e + pb.e);
        else
            multiply_long(pa, pb, minus, product);
    }
    if (shift) return;
    dec_detail::put_back(a, x, true);
    if (!keyed)
        dec_detail::put_back(b, y, true);
    else if (y.point)
        cut_keyed_fraction(b);
}

// Kept for the machine's divisions by a short number: without it the division loop of bench/
// costs 2,860 instructions a step instead of 2,608, and -0.50 / 7 1,809 a call instead of 903.
// A longer divisor is left to the digit-text long division.
void dec_div(std::string& a, std::string& b, std::string& quotient) {
    constexpr int longest_short_divisor = 8;  // as in the digit-text algorithm
    constexpr long max_quotient_digits = 600;
    Scan x, y;
    if (!scan_both(a, b, false, x, y)) {
        dec_detail::div_general(a, b, quotient);
        return;
    }
    if (is_zero(y)) {
        dec_detail::assign_error(quotient);
        return;
    }
    Digits pa, pb;
    dec_detail::take_digits(b, y, pb);
    bool minus = x.negative != y.negative;
    if (is_power_of_ten(pb)) {  // the dividend shifted, both left as they were
        dec_detail::take_digits(a, x, pa);
        dec_detail::write_canonical(quotient, minus, pa.d, pa.n, pa.e - pb.e);
        return;
    }
    if (pb.n > longest_short_divisor) {
        dec_detail::div_general(a, b, quotient);
        return;
    }
    dec_detail::take_digits(a, x, pa);
    int m = pb.n;
    int eq = (pa.n == 0 ? 0 : pa.e) + (m - pb.e - 1);  // the first quotient digit's power
    long w = std::max(static_cast<long>(dec_precision) + m, static_cast<long>(eq) + 1);
    if (w > max_quotient_digits) {
        dec_detail::div_general(a, b, quotient);
        return;
    }
    if (pa.n == 0 || w <= 0) {
        dec_detail::assign_zero(quotient, minus);
    } else {
        long divisor = 0;
        for (int i = 0; i < m; ++i) divisor = divisor * 10 + (pb.d[i] - '0');
        char q[max_quotient_digits];
        dec_detail::short_divide(pa.d, pa.n, divisor, w, q);
        dec_detail::write_digits(quotient, minus, q, static_cast<int>(w),
                                 eq - static_cast<int>(w) + 1);
    }
    dec_detail::put_back(a, x, true);
    dec_detail::put_back(b, y, true);
}
