/*
 * Carries out the same text-to-text decimal operations in three ways: through the BID library's
 * own text routines, through its arithmetic with the fields packed and unpacked here, and through
 * GMP integers scaled by powers of ten. Each path reduces its result to a sign, a run of digits
 * and an exponent or decimal count, then hands it to positional, or to tape_field for the tape
 * layout, so output is built by shared code. BidFields falls back on the text routines when an
 * operand or result does not suit its direct form. A Gmp object reuses its integers and digit
 * buffer on every call, so it can serve only one call at a time.
 */
#include "bench/decimal_peers.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <bid_conf.h>
#include <bid_functions.h>
}

namespace lumo_bench {

namespace {

constexpr int working_digits = 30;  // quotients and roots are cut to the working precision
constexpr int tape_whole = 21;      // integer positions of the tape's field at two decimals

// Zero tells positional to keep every digit, so sums, differences and products pass through uncut.
int cut_for(Op op) {
    return op == Op::div || op == Op::sqrt ? working_digits : 0;
}

// Digits of n, backwards from `end`; returns where they begin.
char* digits_before(char* end, std::uint64_t n) {
    // The loop tests at its end so that 0 still yields one digit; the zero padding done by callers
    // relies on getting at least one.
    do {
        *--end = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    return end;
}

}  // namespace

// The value is the n digits times ten to the exponent, negated if asked. A fraction gets no zero
// before its point and loses its trailing zeros, so equal nonzero values give equal texts.
void positional(bool negative, const char* digits, int n, int exponent, std::string& out, int cut) {
    while (n > 1 && *digits == '0') ++digits, --n;
    // Dropping digits raises the exponent by as many places: 12345 with exponent -2 and cut 3
    // becomes 123 with exponent 0. This must follow the removal of leading zeros, which are not
    // significant, and precede the removal of trailing ones, since the cut can expose new zeros.
    if (cut > 0 && n > cut) exponent += n - cut, n = cut;
    while (n > 0 && exponent < 0 && digits[n - 1] == '0') --n, ++exponent;
    char buf[160];
    char* p = buf;
    if (n == 1 && digits[0] == '0') {
        out.assign(1, '0');
        return;
    }
    if (negative) *p++ = '-';
    // Digits left of the point. With 1234 and exponent -2 it is 2, giving 12.34; with 5 and
    // exponent -3 it is -2, so two zeros follow the point, giving .005. An exponent of zero or
    // more appends zeros instead: 12 with exponent 3 gives 12000.
    int int_digits = n + exponent;
    if (exponent >= 0) {
        std::memcpy(p, digits, static_cast<std::size_t>(n));
        p += n;
        std::memset(p, '0', static_cast<std::size_t>(exponent));
        p += exponent;
    } else if (int_digits <= 0) {
        *p++ = '.';
        std::memset(p, '0', static_cast<std::size_t>(-int_digits));
        p += -int_digits;
        std::memcpy(p, digits, static_cast<std::size_t>(n));
        p += n;
    } else {
        std::memcpy(p, digits, static_cast<std::size_t>(int_digits));
        p += int_digits;
        *p++ = '.';
        std::memcpy(p, digits + int_digits, static_cast<std::size_t>(n - int_digits));
        p += n - int_digits;
    }
    out.assign(buf, static_cast<std::size_t>(p - buf));
}

// Right-aligns the integer part, then adds the point and exactly two decimals, read from a
// separate pointer. A minus takes one of the 21 positions, so -1234 gets 16 blanks before it, and
// a negative number has room for 20 digits. A number too wide becomes a lone percent sign.
void tape_field(bool negative, const char* whole, int whole_digits, const char* decimals,
                std::string& out) {
    while (whole_digits > 1 && *whole == '0') ++whole, --whole_digits;
    if (whole_digits == 0) whole = "0", whole_digits = 1;
    int shown = whole_digits + (negative ? 1 : 0);
    if (shown > tape_whole) {
        out.assign(1, '%');
        return;
    }
    out.assign(static_cast<std::size_t>(tape_whole - shown), ' ');
    if (negative) out += '-';
    out.append(whole, static_cast<std::size_t>(whole_digits));
    out += '.';
    out.append(decimals, 2);
}

// ---- 128-bit decimal floating point through its own text routines ----

namespace {

BID_UINT128 bid_from_text(const std::string& s) {
    // The library reads no leading blank: the blank of a keyed number goes first.
    std::size_t first = s.find_first_not_of(' ');
    // A text that is empty or all blanks is read as zero.
    std::string text = first == std::string::npos ? "0" : s.substr(first);
    _IDEC_flags flags = 0;
    return bid128_from_string(text.data(), BID_ROUNDING_TO_ZERO, &flags);
}

// Sign, digits and exponent of the library's text ("+1234E-2").
void bid_text_parts(BID_UINT128 x, char (&text)[64], bool& negative, int& n, int& exponent) {
    _IDEC_flags flags = 0;
    bid128_to_string(text, x, &flags);
    negative = text[0] == '-';
    char* e = std::strchr(text, 'E');
    exponent = e ? std::atoi(e + 1) : 0;
    // Counts the characters between the sign and the E, 4 in the example; callers find the digits
    // at text + 1.
    n = static_cast<int>((e ? e : text + std::strlen(text)) - (text + 1));
}

// Everything is rounded toward zero, so a later cut to 30 digits never sees a digit that was
// rounded up. The root ignores y.
BID_UINT128 bid_compute(Op op, BID_UINT128 x, BID_UINT128 y) {
    _IDEC_flags flags = 0;
    const _IDEC_round rz = BID_ROUNDING_TO_ZERO;
    switch (op) {
        case Op::add:
            return bid128_add(x, y, rz, &flags);
        case Op::sub:
            return bid128_sub(x, y, rz, &flags);
        case Op::mul:
            return bid128_mul(x, y, rz, &flags);
        case Op::div:
            return bid128_div(x, y, rz, &flags);
        case Op::sqrt:
            return bid128_sqrt(x, rz, &flags);
        case Op::format:
            break;
    }
    return x;
}

}  // namespace

void Bid::run(Op op, const std::string& a, const std::string& b, std::string& out) {
    BID_UINT128 x = bid_from_text(a);
    char text[64];
    bool negative = false;
    int n = 0, exponent = 0;
    if (op == Op::format) {
        static const BID_UINT128 hundredth = bid_from_text("1E-2");
        _IDEC_flags flags = 0;
        bid_text_parts(bid128_quantize(x, hundredth, BID_ROUNDING_TO_ZERO, &flags), text, negative,
                       n, exponent);
        // Guarantees one integer digit and two decimals: a lone 5 hundredths lands after two zeros
        // as 005, which splits into 0 and 05.
        char padded[64] = "000";
        std::memcpy(padded + std::max(0, 3 - n), text + 1, static_cast<std::size_t>(n));
        int digits = std::max(n, 3);
        tape_field(negative, padded, digits - 2, padded + digits - 2, out);
        return;
    }
    BID_UINT128 y = op == Op::sqrt ? x : bid_from_text(b);
    bid_text_parts(bid_compute(op, x, y), text, negative, n, exponent);
    positional(negative, text + 1, n, exponent, out, cut_for(op));
}

// ---- the same arithmetic, the texts read and written from the fields ----

namespace {

__extension__ typedef unsigned __int128 u128;
constexpr int exponent_bias = 6176;
// The largest power of ten that fits in 64 bits, used to split a coefficient into two parts that
// 64-bit division can handle.
constexpr std::uint64_t ten19 = 10000000000000000000ull;

// Exact up to k = 38, the last power of ten below 2 to the 128th.
u128 power_of_ten(int k) {
    u128 p = 1;
    for (int i = 0; i < k; ++i) p *= 10;
    return p;
}

struct Fields {
    bool negative = false;
    u128 coefficient = 0;
    int exponent = 0;
};

// Blanks, a sign, digits and one point into coefficient and exponent; false when the text
// has more than the 34 digits a coefficient holds (the library's own reading rounds those).
bool read_fields(const std::string& s, Fields& f) {
    const char* c = s.data();
    const char* end = c + s.size();
    while (c < end && *c == ' ') ++c;
    f.negative = c < end && *c == '-';
    if (f.negative) ++c;
    int digits = 0, decimals = 0;
    bool point = false;
    u128 v = 0;
    for (; c < end; ++c) {
        if (*c == '.') {
            point = true;
            continue;
        }
        // Leading zeros do not count against the 34 digits, though those after the point still
        // count as decimals: 0.05 gives one digit, coefficient 5 and exponent -2.
        if (v != 0 || *c != '0') ++digits;
        v = v * 10 + static_cast<unsigned>(*c - '0');
        if (point) ++decimals;
    }
    f.coefficient = v;
    f.exponent = -decimals;
    // With too many digits the coefficient may have wrapped around, so the fields must not be used
    // after false.
    return digits <= 34;
}

// Packs the sign into bit 63, the biased exponent from bit 49 up, and the coefficient below it.
// The coefficient must stay under ten to the 34th, which fits in 113 bits; its high word then
// stays within 49 bits and cannot spill into the exponent.
BID_UINT128 encode(const Fields& f) {
    BID_UINT128 x;
    auto high = static_cast<std::uint64_t>(f.coefficient >> 64);
    x.w[BID_HIGH_128W] = (f.negative ? 1ull << 63 : 0) |
                         static_cast<std::uint64_t>(f.exponent + exponent_bias) << 49 | high;
    x.w[BID_LOW_128W] = static_cast<std::uint64_t>(f.coefficient);
    return x;
}

// False for the encodings with the steering bits set (infinities, NaNs, huge coefficients),
// which the library's text routine writes instead.
bool decode(BID_UINT128 x, Fields& f) {
    std::uint64_t high = x.w[BID_HIGH_128W];
    if (((high >> 61) & 3) == 3) return false;
    f.negative = high >> 63;
    f.exponent = static_cast<int>((high >> 49) & 0x3FFF) - exponent_bias;
    f.coefficient = static_cast<u128>(high & ((1ull << 49) - 1)) << 64 | x.w[BID_LOW_128W];
    return true;
}

// The coefficient's digits, backwards from `end`; returns where they begin.
char* coefficient_digits(char* end, u128 c) {
    if (c >> 64 == 0) return digits_before(end, static_cast<std::uint64_t>(c));
    auto low = static_cast<std::uint64_t>(c % ten19);
    // The low part must fill all 19 places, or zeros in the middle of the number would vanish when
    // the high part is written before it.
    char* begin = digits_before(end, low);
    while (end - begin < 19) *--begin = '0';
    return digits_before(begin, static_cast<std::uint64_t>(c / ten19));
}

}  // namespace

void BidFields::run(Op op, const std::string& a, const std::string& b, std::string& out) {
    Fields fa, fb, fr;
    // The second operand is read only for operations that use it, so its text cannot force the
    // slower path for a root or a layout.
    if (!read_fields(a, fa) || (op != Op::sqrt && op != Op::format && !read_fields(b, fb))) {
        Bid::run(op, a, b, out);
        return;
    }
    char digits[48];
    char* end = digits + sizeof digits;
    if (op == Op::format) {
        // Cut to two decimals on the coefficient itself.
        u128 c = fa.coefficient;
        // At most one of these two steps applies. 3.14159 is 314159 with exponent -5, divided by
        // 1000 to 314; 5 has exponent 0 and is multiplied by 100 to 500. Both then count
        // hundredths.
        if (fa.exponent < -2) c /= power_of_ten(-2 - fa.exponent);
        if (fa.exponent > -2) c *= power_of_ten(fa.exponent + 2);
        char* first = coefficient_digits(end, c);
        while (end - first < 3) *--first = '0';
        tape_field(fa.negative, first, static_cast<int>(end - first) - 2, end - 2, out);
        return;
    }
    BID_UINT128 x = encode(fa), y = op == Op::sqrt ? x : encode(fb);
    BID_UINT128 r = bid_compute(op, x, y);
    if (!decode(r, fr)) {
        char text[64];
        bool negative = false;
        int n = 0, exponent = 0;
        bid_text_parts(r, text, negative, n, exponent);
        positional(negative, text + 1, n, exponent, out, cut_for(op));
        return;
    }
    char* first = coefficient_digits(end, fr.coefficient);
    positional(fr.negative, first, static_cast<int>(end - first), fr.exponent, out, cut_for(op));
}

// ---- GMP integers scaled by a power of ten ----

Gmp::Gmp(bool table) : table_(table) {
    mpz_inits(x_, y_, r_, scale_, nullptr);
    // Every entry is initialized even without the table, so the destructor can clear them all
    // unconditionally.
    for (int k = 0; k < table_size; ++k) {
        mpz_init(powers_[k]);
        if (table_) mpz_ui_pow_ui(powers_[k], 10, static_cast<unsigned long>(k));
    }
}

Gmp::~Gmp() {
    mpz_clears(x_, y_, r_, scale_, nullptr);
    for (int k = 0; k < table_size; ++k) mpz_clear(powers_[k]);
}

// Integer value and number of decimals; returns the count of digits read. mpz_set_str
// passes over the blank of a keyed number.
int Gmp::parse(mpz_t z, const std::string& s, int& decimals) {
    char buf[128];
    int n = 0, pos = -1;
    for (char c : s) {
        if (c == '.')
            pos = n;
        else if (n < 127)
            buf[n++] = c;
    }
    buf[n] = 0;
    decimals = pos < 0 ? 0 : n - pos;
    mpz_set_str(z, buf, 10);
    // This counts every character kept, so a blank, a minus or leading zeros are included; run
    // uses it to judge how far to scale.
    return n;
}

// Needs k of zero or more, as it serves as an index or an unsigned exponent. Without a table entry
// the power is computed anew in scale_, overwriting what it held.
void Gmp::times_ten_to(mpz_t z, int k) {
    if (table_ && k < table_size) {
        mpz_mul(z, z, powers_[k]);
        return;
    }
    mpz_ui_pow_ui(scale_, 10, static_cast<unsigned long>(k));
    mpz_mul(z, z, scale_);
}

void Gmp::write(mpz_t z, int decimals, std::string& out, int cut) {
    mpz_get_str(digits_, 10, z);
    bool negative = digits_[0] == '-';
    const char* d = digits_ + (negative ? 1 : 0);
    positional(negative, d, static_cast<int>(std::strlen(d)), -decimals, out, cut);
}

// Cut to two decimals and laid out for the tape.
void Gmp::layout(mpz_t z, int decimals, std::string& out) {
    // The sign is taken before the cut, which can leave zero: -0.001 is laid out as -0.00.
    bool negative = mpz_sgn(z) < 0;
    if (decimals > 2) {
        if (table_ && decimals - 2 < table_size) {
            mpz_tdiv_q(z, z, powers_[decimals - 2]);
        } else {
            mpz_ui_pow_ui(scale_, 10, static_cast<unsigned long>(decimals - 2));
            mpz_tdiv_q(z, z, scale_);
        }
    }
    if (decimals < 2) times_ten_to(z, 2 - decimals);
    mpz_abs(z, z);
    // Two places are left free in front because the text has at least one digit and is padded to
    // three.
    char* d = digits_ + 2;
    mpz_get_str(d, 10, z);
    int n = static_cast<int>(std::strlen(d));
    while (n < 3) *--d = '0', ++n;
    tape_field(negative, d, n - 2, d + n - 2, out);
}

void Gmp::run(Op op, const std::string& a, const std::string& b, std::string& out) {
    int da = 0, db = 0;
    int na = parse(x_, a, da);
    if (op == Op::format) {
        layout(x_, da, out);
        return;
    }
    if (op == Op::sqrt) {
        // Picks the root's decimals t so that the scaled radicand has 60 or 61 digits and its
        // integer root 30 or 31. For 12.5, na is 3 and da is 1, so t is 29 and 125 is scaled by
        // ten to the 57th.
        int t = std::max(0, (60 - na + da + 1) / 2);
        // A radicand already longer than that could ask for a negative power; t then becomes half
        // its decimals, rounded up, which keeps the power at 0 or 1.
        if ((2 * t - da) < 0) t = (da + 1) / 2;
        times_ten_to(x_, 2 * t - da);
        mpz_sqrt(r_, x_);
        write(r_, t, out, working_digits);
        return;
    }
    int nb = parse(y_, b, db);
    switch (op) {
        case Op::add:
        case Op::sub:
            // Brings both integers to the same number of decimals; at most one is scaled. For 12.5
            // + 3 the 3 becomes 30, and 155 with one decimal is 15.5.
            if (da < db) times_ten_to(x_, db - da);
            if (db < da) times_ten_to(y_, da - db);
            if (op == Op::add)
                mpz_add(r_, x_, y_);
            else
                mpz_sub(r_, x_, y_);
            write(r_, std::max(da, db), out, 0);
            break;
        case Op::mul:
            mpz_mul(r_, x_, y_);
            write(r_, da + db, out, 0);
            break;
        default: {
            // Two digits beyond the 30 kept: a quotient below one tenth starts a place later.
            int k = std::max(0, 32 + nb - na);
            times_ten_to(x_, k);
            mpz_tdiv_q(r_, x_, y_);
            // Scaling the dividend adds k decimals and the divisor's own are taken off: 12.5 / 3
            // has k = 30, so the quotient carries 31. A long whole dividend over a divisor with
            // decimals can make this negative, and the quotient is then multiplied up to a whole
            // number.
            int decimals = da + k - db;
            if (decimals < 0) times_ten_to(r_, -decimals), decimals = 0;
            write(r_, decimals, out, working_digits);
        }
    }
}

}  // namespace lumo_bench
