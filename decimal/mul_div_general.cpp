// Multiplication and division on digit text: the short paths keep a running value below ten
// to the power 9, the long paths work on the digit characters. Used for operands that are
// not plain numbers, by the integer quotient and as the reference for the fast paths.
#include <cstdint>

#include "decimal/decimal.hpp"
#include "decimal/decimal_internal.hpp"

namespace dec_detail {
namespace {

// A character that is not a digit counts as 0 and an empty text gives 0. Callers here pass at most
// 8 characters, so the value stays below 10 to the power 8.
long value_of(const std::string& digits) {
    long v = 0;
    for (char c : digits) v = v * 10 + digit_value(c);
    return v;
}

// Works from the last digit up, and the carry stays below m. "25" times 12 writes 0 carrying 6,
// then 6 + 24 = 30 writes 0 carrying 3, and the 3 is put in front: "300".
std::string short_multiply(const std::string& c, long m) {
    std::string p(c.size(), ' ');
    long carry = 0;
    for (std::size_t k = c.size(); k-- > 0;) {
        long v = carry + digit_value(c[k]) * m;
        p[k] = static_cast<char>('0' + v % 10);
        carry = v / 10;
    }
    if (carry != 0) p = std::to_string(carry) + p;
    return p;
}

std::string long_multiply(const std::string& c, const std::string& m) {
    long d = static_cast<long>(c.size()), e = static_cast<long>(m.size());
    std::string p(static_cast<std::size_t>(d + e), ' ');
    long long acc = 0;
    for (long i = 0; i < d + e; ++i) {
        // Column i collects the digit pairs whose powers of ten add up to i. j counts from the
        // units of m and i - j from the units of c; the bounds keep both inside their texts.
        for (long j = std::max(0L, i - d + 1); j <= std::min(e - 1, i); ++j) {
            acc += digit_value(m[static_cast<std::size_t>(e - 1 - j)]) *
                   digit_value(c[static_cast<std::size_t>(d - 1 - (i - j))]);
        }
        p[static_cast<std::size_t>(d + e - i - 1)] = static_cast<char>('0' + acc % 10);
        acc /= 10;
    }
    if (acc != 0) p = std::to_string(acc) + p;
    return p;
}

// R smaller than the divisor: fewer digits, or as many and earlier in character order.
bool smaller(const std::string& r, const std::string& d) {
    return r.size() < d.size() || (r.size() == d.size() && r.compare(d) < 0);
}

// Needs r not smaller than d, since a borrow out of the first digit would be lost. Once d is used
// up, the remaining digits of r only pass the borrow on.
std::string subtract_digits(const std::string& r, const std::string& d) {
    std::string out(r.size(), '0');
    int borrow = 0;
    long dl = static_cast<long>(d.size());
    for (long i = static_cast<long>(r.size()) - 1, j = dl - 1; i >= 0; --i, --j) {
        int v = digit_value(r[static_cast<std::size_t>(i)]) - borrow -
                (j >= 0 ? digit_value(d[static_cast<std::size_t>(j)]) : 0);
        borrow = v < 0 ? 1 : 0;
        if (v < 0) v += 10;
        out[static_cast<std::size_t>(i)] = static_cast<char>('0' + v);
    }
    strip_leading_zeros(out);
    return out;
}

}  // namespace

// The running value stays below 10 times the divisor, under 10 to the power 9: 32 bits, whose
// division is the quicker one.
void short_divide(const char* d, long n, long divisor, long w, char* q) {
    auto v = static_cast<std::uint32_t>(divisor);
    std::uint32_t r = 0;
    for (long i = 0; i < w; ++i) {
        // r is below v before each step, so 10 * r plus a digit is below 10 * v and the quotient
        // digit is at most 9. "1" over 7 with w = 4 gives "0142".
        r = 10 * r + static_cast<std::uint32_t>(i < n ? digit_value(d[i]) : 0);
        std::uint32_t digit = r / v;
        q[i] = static_cast<char>('0' + digit);
        r -= digit * v;
    }
}

std::string divide_digits(const std::string& da, const std::string& db, long w) {
    if (w <= 0) return "0";
    std::string q;
    if (db.size() <= 8) {
        long d = value_of(db);
        q.assign(static_cast<std::size_t>(w), '0');
        // A zero divisor never reaches the division; the quotient stays w zeros.
        if (d != 0) short_divide(da.data(), static_cast<long>(da.size()), d, w, q.data());
        return q;
    }
    q.reserve(static_cast<std::size_t>(w));
    std::string r;
    for (long i = 0; i < w; ++i) {
        r.push_back(i < static_cast<long>(da.size()) ? da[static_cast<std::size_t>(i)] : '0');
        // smaller compares lengths first, so a leading zero left in r would make it look larger
        // than it is.
        strip_leading_zeros(r);
        if (smaller(r, db)) {
            q.push_back('0');
            continue;
        }
        int k = 1;
        // Counts subtractions until the remainder drops below the divisor: 250000000 over
        // 100000001 leaves 149999999, then 49999998, so the digit is 2.
        for (; k <= 9; ++k) {
            std::string diff = subtract_digits(r, db);
            r = diff;
            if (smaller(diff, db)) break;
        }
        q.push_back(static_cast<char>('0' + std::min(k, 9)));
    }
    return q;
}

void mul_general(std::string& a, std::string& b, std::string& product) {
    std::string db = b;
    int eb = 0, sb = 1;
    dec_split(db, eb, sb, true);
    // A zero second factor gives 0 however it is written: " 0" splits into " ", not "0".
    if (db == "0" || dec_is_zero(b)) {
        product.assign(1, '0');
        return;
    }
    // A power of ten only moves the point of a. Returning here, before b = db, leaves both
    // operands as they were given.
    if (db == "1") {
        std::string t = a;
        dec_abs(t);
        dec_shift(t, eb);
        if (dec_sign(a) != sb) dec_negate(t);
        product = t;
        return;
    }
    b = db;
    int ea = 0, sa = 1;
    dec_split(a, ea, sa, true);
    // fa and fb count the digits after the point. For 12.5 times 0.12 they are 1 and 2; "125"
    // times "12" is "1500", whose first digit has the power 4 - 3 - 1 = 0, giving 1.5.
    long fa = static_cast<long>(a.size()) - ea - 1, fb = static_cast<long>(b.size()) - eb - 1;
    int sign = sa == sb ? 1 : -1;
    // m and c refer to a and b themselves, so the product must be made before dec_join rewrites
    // the operands.
    const std::string& m = a.size() < b.size() ? a : b;
    const std::string& c = a.size() < b.size() ? b : a;
    std::string p = m.size() <= 8 ? short_multiply(c, value_of(m)) : long_multiply(c, m);
    dec_join(p, static_cast<int>(static_cast<long>(p.size()) - (fa + fb) - 1), sign);
    dec_join(a, ea, sa);
    dec_join(b, eb, sb);
    product = p;
}

void div_general(std::string& a, std::string& b, std::string& quotient) {
    std::string db = b;
    int eb = 0, sb = 1;
    dec_split(db, eb, sb, true);
    if (db == "0") {
        quotient = dec_error_text;
        return;
    }
    if (db == "1") {
        std::string t = a;
        dec_abs(t);
        dec_shift(t, -eb);
        if (dec_sign(a) != sb) dec_negate(t);
        quotient = t;
        return;
    }
    b = db;
    int ea = 0, sa = 1;
    dec_split(a, ea, sa, true);
    int m = static_cast<int>(b.size());
    int sign = sa == sb ? 1 : -1;
    // The divisor is used as a whole number of m digits, which shifts the power of the first
    // quotient digit. For 7.5 / 0.12, eq = 0 + (2 + 1 - 1) = 2 and the digits 0625 read as 62.5.
    int eq = ea + (m - eb - 1);
    // Up to m quotient digits can be leading zeros, so m extra ones keep dec_precision significant
    // digits; eq + 1 digits are needed to reach the units.
    int w = std::max(dec_precision + m, eq + 1);
    std::string q;
    {
        PrecisionGuard guard;
        dec_precision = w;
        q = divide_digits(a, b, w);
    }
    dec_join(q, eq, sign);
    dec_join(a, ea, sa);
    dec_join(b, eb, sb);
    quotient = q;
}

}  // namespace dec_detail

void dec_int_div(std::string& dividend, std::string& divisor, std::string& quotient) {
    using namespace dec_detail;
    int eb = 0, sb = 1, ea = 0, sa = 1;
    dec_split(divisor, eb, sb, false);
    dec_split(dividend, ea, sa, false);
    int m = static_cast<int>(divisor.size());
    int eq = ea + (m - eb - 1);
    std::string q;
    if (dec_is_zero(divisor)) {
        q = dec_error_text;  // callers never divide by zero; refuse rather than fault
    } else {
        PrecisionGuard guard;
        dec_precision = eq + 1;
        // Stopping after eq + 1 digits ends at the units and drops the fraction: 100 over 7 has eq
        // = 2 and gives "014", normalized to "14". With eq below 0 the quotient is "0".
        q = divide_digits(dividend, divisor, eq + 1);
        dec_normalize(q);
        if (sa != sb) q.insert(0, 1, '-');
    }
    dec_join(dividend, ea, sa);
    dec_join(divisor, eb, sb);
    quotient = q;
}

void dec_reciprocal(std::string& x) {
    // dec_div may rewrite its operands, so it gets a copy and x receives only the quotient.
    std::string one = "1", copy = x;
    dec_div(one, copy, x);
}
