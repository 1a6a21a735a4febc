// Multiplication and division of plain numbers on base ten-to-the-9 limbs, and products of at
// most 19 digits in one 64-bit multiplication. The digits of the
// result are exactly those of the digit-text algorithms: the exact product, and the quotient
// of the first W digits of the dividend by the divisor, where W is the working digit count.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "decimal/decimal.hpp"
#include "decimal/decimal_internal.hpp"
#include "decimal/limbs.hpp"
#include "decimal/plain_number.hpp"
#include "decimal/short_number.hpp"
#include "decimal/wide.hpp"

namespace {

using dec_detail::Plain;

constexpr int max_quotient_digits = 600;

// Operands that were taken apart come back joined: canonical, a "-" kept even on zero.
void put_back(std::string& s, const Plain& p) {
    if (!p.canonical) dec_detail::assign_canonical(s, p.negative, p);
}

// out = the digits of a whole number in limbs times ten to the power low, canonical.
void write_scaled(std::string& out, bool minus, const std::uint32_t* x, int n, int low) {
    char digits[9 * 90];
    int len = dec_detail::limbs_to_chars(x, n, digits);
    if (len == 1 && digits[0] == '0') {
        dec_detail::assign_zero(out, minus);
        return;
    }
    while (digits[len - 1] == '0') --len, ++low;
    char buf[9 * 90 + 2 * dec_detail::max_plain_chars];
    out.assign(buf, static_cast<std::size_t>(
                        dec_detail::write_canonical(buf, minus, digits, len, low + len - 1)));
}

// out = a 128-bit whole number times ten to the power low, canonical.
void write_wide(std::string& out, bool minus, dec_detail::u128 q, int low) {
    char digits[40];
    int len = dec_detail::to_chars(q, digits);
    if (len == 1 && digits[0] == '0') {
        dec_detail::assign_zero(out, minus);
        return;
    }
    while (digits[len - 1] == '0') --len, ++low;
    char buf[40 + 4 * dec_detail::max_plain_chars];
    out.assign(buf, static_cast<std::size_t>(
                        dec_detail::write_canonical(buf, minus, digits, len, low + len - 1)));
}

// The number p times ten to the power shift, with the given sign (power-of-ten factors).
void write_shifted(std::string& out, bool minus, const Plain& p, int shift) {
    char buf[4 * dec_detail::max_plain_chars];
    out.assign(buf, static_cast<std::size_t>(
                        dec_detail::write_canonical(buf, minus, p.d, p.n, p.e + shift)));
}

// floor(x / v) when it fits 128 bits, found like the root: a double estimate, then rounds
// correcting q by (x - q v) / v in double until 0 <= x - q v < v; false if it does not settle.
bool wide_quotient(const dec_detail::U256& x, dec_detail::u128 v, dec_detail::u128& q) {
    using namespace dec_detail;
    double vd = dec_detail::u128_to_double(v);
    q = double_to_u128(to_double(x) / vd);
    for (int round = 0; round < 64; ++round) {
        U256 p = multiply(q, v);
        int c = compare(p, x);
        if (c > 0) {
            double over = to_double(minus(p, x)) / vd;
            q -= std::max<u128>(1, double_to_u128(std::ceil(over)));
            continue;
        }
        U256 r = minus(x, p);
        if (r.w[3] == 0 && r.w[2] == 0 && low128(r) < v) return true;
        q += std::max<u128>(1, double_to_u128(to_double(r) / vd));
    }
    return false;
}

bool is_power_of_ten(const Plain& p) {
    return p.n == 1 && p.d[0] == '1';
}

// The exact product of two plain numbers, canonical.
void multiply_plain(const Plain& pa, const Plain& pb, bool minus, std::string& product) {
    if (pa.n == 0) {
        dec_detail::assign_zero(product, minus);
        return;
    }
    std::uint32_t x[16], y[16], r[32];
    int nx = dec_detail::limbs_from_digits(pa.d, pa.n, 0, x);
    int ny = dec_detail::limbs_from_digits(pb.d, pb.n, 0, y);
    dec_detail::multiply_limbs(x, nx, y, ny, r);
    write_scaled(product, minus, r, nx + ny, (pa.e - pa.n + 1) + (pb.e - pb.n + 1));
}

// A keyed second factor loses only the zeros that end its fraction, and then its point.
void cut_keyed_fraction(std::string& b) {
    std::size_t end = b.size();
    while (b[end - 1] == '0') --end;
    if (b[end - 1] == '.') --end;
    b.resize(end);
}

// A second factor with the leading blank of a keyed number (" 1"). The digit-text path reads
// the blank as a zero digit, so it never takes the power-of-ten shortcut; it gives the first
// factor back canonical and the second with only the zeros that end its fraction (and then
// its point) taken off. The same here with the quick multiplication; a blank before a sign
// is left to that path. False when it is left.
bool multiply_by_keyed(std::string& a, const Plain& pa, std::string& b, std::string& product) {
    Plain pb;
    if (!dec_detail::parse_plain(b, true, pb) || pb.negative) return false;
    if (pb.n == 0) {
        product.assign(1, '0');  // a zero second factor, however written
        return true;
    }
    multiply_plain(pa, pb, pa.negative, product);
    put_back(a, pa);
    if (b.find('.') != std::string::npos) cut_keyed_fraction(b);
    return true;
}

// Both factors short with a product of at most 19 digits, below 2 to the power 64: the
// product of the two whole numbers, with the same operand rules as the longer paths (a
// power-of-ten second factor leaves both as they were, a keyed one keeps its blank). False
// when the factors are not of that kind.
bool multiply_short(std::string& a, std::string& b, std::string& product) {
    // Longer texts rarely have a product that short: they are not read twice.
    if (a.size() + b.size() > 24) return false;
    dec_detail::Short x, y;
    if (!dec_detail::read_short(a, false, x)) return false;
    bool keyed = false;
    if (!dec_detail::read_short(b, false, y)) {
        keyed = !b.empty() && b[0] == ' ';
        if (!keyed || !dec_detail::read_short(b, true, y) || y.negative) return false;
    }
    if (y.v == 0) {
        product.assign(1, '0');  // a zero second factor, however written
        return true;
    }
    if (x.digits + y.digits > 19) return false;
    dec_detail::write_short(product, x.negative != y.negative, x.v * y.v, x.decimals + y.decimals);
    if (keyed) {
        dec_detail::put_back_short(a, x, true);
        if (y.point) cut_keyed_fraction(b);
    } else if (!dec_detail::is_power_of_ten(y.v)) {
        dec_detail::put_back_short(a, x, true);
        dec_detail::put_back_short(b, y, true);
    }
    return true;
}

}  // namespace

void dec_mul(std::string& a, std::string& b, std::string& product) {
    if (multiply_short(a, b, product)) return;
    Plain pa, pb;
    if (!dec_detail::parse_plain(a, false, pa)) {
        dec_detail::mul_general(a, b, product);
        return;
    }
    if (!dec_detail::parse_plain(b, false, pb)) {
        bool keyed = !b.empty() && b[0] == ' ';
        if (!keyed || !multiply_by_keyed(a, pa, b, product)) dec_detail::mul_general(a, b, product);
        return;
    }
    if (pb.n == 0) {
        product.assign(1, '0');
        return;
    }
    bool minus = pa.negative != pb.negative;
    if (is_power_of_ten(pb)) {
        write_shifted(product, minus, pa, pb.e);
        return;
    }
    multiply_plain(pa, pb, minus, product);
    put_back(a, pa);
    put_back(b, pb);
}

void dec_div(std::string& a, std::string& b, std::string& quotient) {
    Plain pa, pb;
    if (!dec_detail::parse_plain(a, false, pa) || !dec_detail::parse_plain(b, false, pb)) {
        dec_detail::div_general(a, b, quotient);
        return;
    }
    if (pb.n == 0) {
        dec_detail::assign_error(quotient);
        return;
    }
    bool minus = pa.negative != pb.negative;
    if (is_power_of_ten(pb)) {
        write_shifted(quotient, minus, pa, -pb.e);
        return;
    }
    int m = pb.n;
    int ea = pa.n == 0 ? 0 : pa.e;
    int eq = ea + (m - pb.e - 1);
    long w = std::max(static_cast<long>(dec_precision) + m, static_cast<long>(eq) + 1);
    if (w > max_quotient_digits) {
        dec_detail::div_general(a, b, quotient);
        return;
    }
    if (pa.n == 0 || w <= 0) {
        dec_detail::assign_zero(quotient, minus);
    } else {
        // The first w digits of the dividend, as a whole number, over the divisor digits.
        int wi = static_cast<int>(w);
        // A divisor of one limb is quicker by plain short division.
        if (m > 9 && wi <= 76 && m <= 38 && wi - m + 1 <= 38) {
            dec_detail::U256 xw = pa.n >= wi ? dec_detail::from_digits(pa.d, wi, 0)
                                             : dec_detail::from_digits(pa.d, pa.n, wi - pa.n);
            dec_detail::u128 v = dec_detail::low128(dec_detail::from_digits(pb.d, pb.n, 0)), q;
            if (wide_quotient(xw, v, q)) {
                write_wide(quotient, minus, q, eq - wi + 1);
                put_back(a, pa);
                put_back(b, pb);
                return;
            }
        }
        std::uint32_t x[72], y[16], q[72];
        int nx = pa.n >= wi ? dec_detail::limbs_from_digits(pa.d, wi, 0, x)
                            : dec_detail::limbs_from_digits(pa.d, pa.n, wi - pa.n, x);
        int ny = dec_detail::limbs_from_digits(pb.d, pb.n, 0, y);
        nx = dec_detail::trim_limbs(x, nx);
        int nq = 1;
        if (nx < ny) {
            q[0] = 0;
        } else {
            dec_detail::divide_limbs(x, nx, y, ny, q);
            nq = nx - ny + 1;
        }
        write_scaled(quotient, minus, q, nq, eq - wi + 1);
    }
    put_back(a, pa);
    put_back(b, pb);
}
