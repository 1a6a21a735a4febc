// The decimal library against a plain reference (decimal_reference.hpp): numbers built from
// the input bytes (sign, digits, point, and the tolerated variants of leading and trailing
// zeros, points and blanks), each operation checked for its exact result, or for the
// truncation bounds of division and square root, and for the operands and the working
// precision it must give back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "decimal/decimal.hpp"
#include "decimal_reference.hpp"
#include "fuzz_support.hpp"

namespace {

using lumo::fuzz::ByteReader;
using lumo::fuzz::Num;
namespace ref = lumo::fuzz;

// One fuzz input drives one operation: the entry point at the end takes the operation and the
// working precision from the first bytes, and the chosen check draws its operands from the rest.
// An operand carries its value in the reference arithmetic next to the text handed to the library,
// so the expected result never depends on the library's own parsing. Each check notes the call,
// runs it, and compares the text or its bounds with the reference. The working precision and the
// key poll are globals shared by all checks, so a check that changes one must put it back.
struct Operand {
    Num value;
    std::string text;  // as passed
};

// A number of up to max_int whole and max_frac fraction digits; `variants` allows the
// tolerated spellings (leading zeros, trailing zeros, a bare or a leading point), `blanks`
// also leading blanks.
Operand make_operand(ByteReader& in, int max_int, int max_frac, bool variants,
                     bool blanks = false) {
    // The bits of this byte pick the spelling: 1 the sign, 2 leading zeros, 4 a bare point at the
    // end, 8 two more zeros after a point, 16 ".0" on a whole number, 32 leading blanks. The top
    // two bits make the leading zeros one to four.
    std::uint8_t shape = in.byte();
    Num x;
    x.neg = (shape & 1) != 0;
    int whole = in.range(0, max_int), frac = in.range(0, max_frac);
    x.mag.clear();
    for (int i = 0; i < whole + frac; ++i) x.mag += static_cast<char>('0' + in.byte() % 10);
    if (x.mag.empty()) x.mag = "0";
    x.scale = frac;
    // Digits 12340 with three after the point become 1234 with two, written "12.34". Tidying also
    // clears the sign of zero, so no operand is ever a negative zero.
    x = ref::tidy(x);
    std::string text = ref::canonical(x);
    if (variants) {
        // The sign is set aside so that added zeros land behind the minus, not in front of it.
        std::string body = x.neg ? text.substr(1) : text;
        if (shape & 2) body.insert(0, std::string(1 + (shape >> 6), '0'));
        // The order of these steps matters, since each looks at the point left by the one before.
        // With bits 4, 8 and 16 set, "5" becomes "5.", then "5.00", and the last step finds a
        // point and adds nothing.
        if (shape & 4) body += body.find('.') == std::string::npos ? "." : "";
        if ((shape & 8) && body.find('.') != std::string::npos) body += "00";
        if ((shape & 16) && body.find('.') == std::string::npos) body += ".0";
        text = (x.neg ? "-" : "") + body;
        if (blanks && (shape & 32)) text.insert(0, "  ");
    }
    return {x, text};
}

// Call this before the operation, so that the context already describes the call when a check
// fails. The precision recorded is the one in force at that moment.
void note(const char* op, const std::string& a, const std::string& b = "", int n = 0) {
    ref::context() = std::string(op) + "(\"" + a + "\", \"" + b + "\", " + std::to_string(n) +
                     ") at precision " + std::to_string(dec_precision);
}

// The reference parser takes no blanks, so a text that may have leading ones must lose them before
// it comes here. The offending text is printed before the check fails.
Num parsed(const std::string& text) {
    auto v = ref::parse_num(text);
    if (!v) std::fprintf(stderr, "not a decimal string: \"%s\"\n", text.c_str());
    FUZZ_CHECK(v.has_value());
    return *v;
}

void expect_text(const std::string& got, const std::string& want) {
    if (got != want) std::fprintf(stderr, "got \"%s\", want \"%s\"\n", got.c_str(), want.c_str());
    FUZZ_CHECK(got == want);
}

// An operand comes back with its value, in any tolerated spelling.
void expect_value_kept(const std::string& text, const Num& value) {
    // The comparison is by value: "  007.50" passes for 7.5. A text of nothing but blanks becomes
    // empty and fails in the parser.
    std::string t = text;
    std::size_t lead = t.find_first_not_of(' ');
    t.erase(0, lead == std::string::npos ? t.size() : lead);
    FUZZ_CHECK(ref::cmp(parsed(t), value) == 0);
}

// A zero result carries a minus sign exactly when the signs of its operands differ.
void expect_signed_zero(const std::string& got, bool negative) {
    expect_text(got, negative ? "-0" : "0");
}

void check_add_sub(ByteReader& in, bool subtract) {
    Operand a = make_operand(in, 30, 30, true, true), b = make_operand(in, 30, 30, true, true);
    std::string r;
    note(subtract ? "dec_sub" : "dec_add", a.text, b.text);
    if (subtract)
        dec_sub(a.text, b.text, r);
    else
        dec_add(a.text, b.text, r);
    // Sums are exact whatever the working precision: 30 whole and 30 fraction digits on each side
    // can give 61 digits, while the precision is 30 here.
    expect_text(r,
                ref::canonical(subtract ? ref::sub(a.value, b.value) : ref::add(a.value, b.value)));
    expect_value_kept(a.text, a.value);
    expect_value_kept(b.text, b.value);
    // The inverse gives the first operand back exactly.
    std::string back;
    if (subtract)
        dec_add(r, b.text, back);
    else
        dec_sub(r, b.text, back);
    expect_text(back, ref::canonical(a.value));
}

void check_mul(ByteReader& in) {
    Operand a = make_operand(in, 25, 25, true), b = make_operand(in, 25, 25, true);
    std::string r;
    note("dec_mul", a.text, b.text);
    dec_mul(a.text, b.text, r);
    Num want = ref::mul(a.value, b.value);
    // Operands are never negative zeros, so the second operand alone decides the sign expected of
    // a zero product: 0 times -3 must give "-0", but -3 times 0 must give "0".
    if (want.is_zero())
        expect_signed_zero(r, !b.value.is_zero() && b.value.neg);
    else
        expect_text(r, ref::canonical(want));
    expect_value_kept(a.text, a.value);
    expect_value_kept(b.text, b.value);
}

bool is_power_of_ten(const Num& x) {
    // The scale plays no part, so 0.01 and 1000 both count, as does -10. The value must be tidy,
    // or trailing zeros and leading zeros would mislead the test of the first digit.
    return !x.is_zero() && x.mag.find_first_not_of('0', 1) == std::string::npos && x.mag[0] == '1';
}

// q is a/b cut toward zero after the place 10^last.
void expect_truncated_quotient(const std::string& got, const Num& a, const Num& b, int last) {
    Num q = parsed(got);
    if (q.is_zero()) {
        // The sign is checked on the text, because parsing turns "-0" into a plain zero.
        expect_signed_zero(got, a.neg != b.neg);
        return;
    }
    FUZZ_CHECK(q.neg == (a.neg != b.neg));
    // Being a multiple of the last place and meeting the two bounds below leaves one possible
    // quotient. For 10 / 3 cut at 10^-2 that is 3.33: 3.33 * 3 = 9.99 does not exceed 10, and 3.34
    // * 3 = 10.02 does.
    FUZZ_CHECK(ref::multiple_of_unit(q, last));
    Num qa = ref::absolute(q), aa = ref::absolute(a), ba = ref::absolute(b);
    FUZZ_CHECK(ref::cmp(ref::mul(qa, ba), aa) <= 0);
    FUZZ_CHECK(ref::cmp(ref::mul(ref::add(qa, ref::unit(last)), ba), aa) > 0);
}

void check_div(Operand a, Operand b) {
    std::string q;
    note("dec_div", a.text, b.text);
    dec_div(a.text, b.text, q);
    if (b.value.is_zero()) {
        expect_text(q, dec_error_text);
        return;
    }
    // Dividing by a power of ten just moves the point, so the result must be exact and not cut at
    // the working precision. For a divisor of 0.01 the leading exponent is -2, and the dividend is
    // multiplied by 10^2; the sign is then set by hand, since that factor is positive.
    if (is_power_of_ten(b.value)) {
        Num want = ref::mul(a.value, ref::unit(-b.value.lead_exponent()));
        want.neg = a.value.neg != b.value.neg;
        if (a.value.is_zero())
            expect_signed_zero(q, a.value.neg != b.value.neg);
        else
            expect_text(q, ref::canonical(want));
    } else {
        // For 1000 / 3 at precision 30 the last place is 3 - 0 - 30 = -27, which gives 30 digits;
        // 4000 / 3 has one whole digit more and gives 31. The limit of 0 keeps all whole digits
        // even when the precision is smaller than their number.
        int last = std::min(a.value.lead_exponent() - b.value.lead_exponent() - dec_precision, 0);
        if (a.value.is_zero()) last = 0;
        expect_truncated_quotient(q, a.value, b.value, last);
    }
    expect_value_kept(a.text, a.value);
    expect_value_kept(b.text, b.value);
}

void check_int_div(ByteReader& in) {
    Operand a = make_operand(in, 30, 10, false), b = make_operand(in, 12, 4, false);
    if (b.value.is_zero()) return;  // never called so
    std::string q;
    note("dec_int_div", a.text, b.text);
    dec_int_div(a.text, b.text, q);
    // The last place is the units place whatever the precision, so a long whole quotient must come
    // out complete even at precision 1.
    expect_truncated_quotient(q, a.value, b.value, 0);
    expect_value_kept(a.text, a.value);
    expect_value_kept(b.text, b.value);
}

void check_sqrt(ByteReader& in) {
    // Up to 72 whole digits give roots of up to 36, more than the usual precision of 30, which
    // exercises the longer case of the digit count below.
    Operand x = make_operand(in, 72, 40, true);
    std::string root;
    note("dec_sqrt", x.text);
    dec_sqrt(x.text, root);
    if (x.value.neg) {
        expect_text(root, dec_error_text);
        return;
    }
    expect_value_kept(x.text, x.value);
    Num r = parsed(root);
    FUZZ_CHECK(!r.neg);
    if (x.value.is_zero()) {
        expect_text(root, "0");
        return;
    }
    expect_text(root, ref::canonical(r));
    int e = x.value.lead_exponent();
    // C++ division cuts toward zero, so negative exponents need their own formula: 0.05 has
    // exponent -2 and its root .22... starts at 10^-1, while exponent -3 gives -2.
    int lead = e >= 0 ? e / 2 : -((-e + 1) / 2);  // e / 2 rounded down
    // A large operand keeps all whole digits of its root. Exponent 71 gives a leading place of 35,
    // 36 digits and a last place of 0; for 2 at precision 30 the last place is -29.
    int digits = e >= 0 ? std::max(dec_precision, e / 2 + 1) : dec_precision;
    int last = lead - digits + 1;
    FUZZ_CHECK(ref::multiple_of_unit(r, last));
    // The root squared must not exceed the operand, and the root with one more unit in its last
    // place must exceed it when squared, so it is cut and not rounded up.
    FUZZ_CHECK(ref::cmp(ref::mul(r, r), x.value) <= 0);
    Num up = ref::add(r, ref::unit(last));
    FUZZ_CHECK(ref::cmp(ref::mul(up, up), x.value) > 0);
}

void check_round(ByteReader& in) {
    Operand x = make_operand(in, 22, 30, false);
    int n = in.range(1, 30);
    std::string r = x.text;
    note("dec_round", x.text, "", n);
    dec_round(r, n);
    // A number with no more than n fraction digits must come back as the very same text.
    if (x.value.scale <= n) {
        expect_text(r, x.text);
        return;
    }
    Num got = parsed(r);
    // A small negative number rounded to zero must lose its minus sign.
    FUZZ_CHECK(!(got.is_zero() && !r.empty() && r[0] == '-'));
    Num half = ref::mul(ref::unit(-n), parsed("5"));  // half a unit of the last place kept
    // The value above is five units of the last place, and the shift by -1 makes it half a unit.
    // For -1.235 and n = 2: 1.235 + .005 = 1.24, shifted to 124, cut, and shifted back to 1.24;
    // the sign then gives -1.24. Halves thus round away from zero.
    Num cut =
        ref::truncated(ref::shifted(ref::add(ref::absolute(x.value), ref::shifted(half, -1)), n));
    Num want = ref::shifted(cut, -n);
    if (x.value.neg) want = ref::negated(want);
    FUZZ_CHECK(ref::cmp(got, want) == 0);
}

void check_int_pow(ByteReader& in) {
    Operand base = make_operand(in, 6, 2, false);
    int k = in.range(-12, 12);
    std::uint8_t spelling = in.byte();
    // A non-negative exponent is sometimes spelled with a leading blank, which both power routines
    // must accept.
    std::string exponent = (k < 0            ? "-"
                            : (spelling & 1) ? " "
                                             : "") +
                           std::to_string(k < 0 ? -k : k);
    std::string result;
    note((spelling & 2) ? "dec_pow" : "dec_int_pow", base.text, exponent);
    // For whole exponents both routines must give the same text, so they share one expectation.
    if (spelling & 2)
        dec_pow(base.text, exponent, result);
    else
        dec_int_pow(base.text, exponent, result);
    // The exact power is built by repeated multiplication from 1, so any base to the power 0, zero
    // included, is expected to give "1".
    Num power = parsed("1");
    for (int i = 0; i < (k < 0 ? -k : k); ++i) power = ref::mul(power, base.value);
    if (k >= 0) {
        expect_text(result, ref::canonical(power));
    } else if (power.is_zero()) {
        expect_text(result, dec_error_text);
    } else {
        // A negative power must equal a single division of 1 by the exact positive power, cut as
        // dec_div cuts it. Base 4 with k = -2 gives 1 / 16; dividing at each step could differ in
        // the last digits.
        Operand one{parsed("1"), "1"};
        std::string direct;
        std::string divisor = ref::canonical(power);
        dec_div(one.text, divisor, direct);
        expect_text(result, direct);
    }
}

void check_forms(ByteReader& in) {
    Operand v = make_operand(in, 30, 30, true);
    std::string canon = ref::canonical(v.value);
    note("forms", v.text);
    std::string x = v.text;
    dec_normalize(x);
    expect_text(x, canon);
    x = v.text;
    dec_format(x);
    // The display form differs from the canonical one by a zero before a leading point: "-.5" is
    // shown as "-0.5".
    std::string display = canon;
    if (display.rfind("-.", 0) == 0)
        display.insert(1, "0");
    else if (display.rfind(".", 0) == 0)
        display.insert(0, "0");
    expect_text(x, display);
    FUZZ_CHECK(dec_is_zero(v.text) == v.value.is_zero());
    FUZZ_CHECK(dec_is_negative(canon) == v.value.neg);
    // The sign is two-valued: zero counts as 1, not 0.
    FUZZ_CHECK(dec_sign(canon) == (v.value.neg ? -1 : 1));

    x = canon;
    dec_trunc(x);
    expect_text(x, ref::canonical(ref::truncated(v.value)));
    x = canon;
    dec_frac_part(x);
    // The fraction part carries no sign: -2.75 gives ".75".
    Num frac = ref::sub(ref::absolute(v.value), ref::truncated(ref::absolute(v.value)));
    expect_text(x, frac.is_zero() ? "0" : ref::canonical(frac));

    x = v.text;
    int exponent = 0, sign = 0;
    bool strip = in.flag();
    // Splitting leaves the bare digits in x and hands back the power of ten of the first digit and
    // the sign: "12.50" with stripping gives 125, exponent 1, sign 1. Joining these further down
    // must restore the canonical text.
    dec_split(x, exponent, sign, strip);
    // Zero written with a fraction (.00) splits into no digits unless they are stripped.
    FUZZ_CHECK(!x.empty() || (v.value.is_zero() && !strip));
    FUZZ_CHECK(x.find_first_not_of("0123456789") == std::string::npos);
    FUZZ_CHECK(x.size() <= 1 || x[0] != '0');
    if (strip) FUZZ_CHECK(x == "0" || x.back() != '0');
    if (!v.value.is_zero()) FUZZ_CHECK(exponent == v.value.lead_exponent());
    FUZZ_CHECK(sign == (v.value.neg ? -1 : 1));
    dec_join(x, exponent, sign);
    if (v.value.is_zero())
        expect_signed_zero(x, v.value.neg);
    else
        expect_text(x, canon);

    int n = in.range(-40, 40);
    x = v.text;
    dec_shift(x, n);
    expect_text(x, ref::canonical(ref::shifted(v.value, n)));

    int small = in.range(-30, 30);
    x = ref::canonical(ref::absolute(v.value));
    dec_add_small_int(x, small);
    // The operand is never negative here, and a result below zero is expected to stop at "0": 3
    // with -5 gives "0", not "-2".
    Num sum = ref::add(ref::absolute(v.value), parsed(std::to_string(small < 0 ? -small : small)));
    if (small < 0) sum = ref::sub(ref::absolute(v.value), parsed(std::to_string(-small)));
    expect_text(x, sum.neg ? "0" : ref::canonical(sum));

    x = v.text;
    dec_cut_to_precision(x);
    // The cut counts characters, not digits: the first 31 at precision 30, with the sign, the
    // point and leading zeros among them.
    expect_text(x, v.text.substr(0, static_cast<std::size_t>(dec_precision) + 1));
}

void check_compare(ByteReader& in) {
    Operand a = make_operand(in, 24, 24, false), b = make_operand(in, 24, 24, false);
    if (in.flag()) b = a;  // equal operands, also equal after a detour through arithmetic
    int want = ref::cmp(a.value, b.value);
    note("dec_compare", a.text, b.text);
    // The result must be exactly -1, 0 or 1; the right sign alone is not enough.
    FUZZ_CHECK(dec_compare(a.text, b.text) == want);
    FUZZ_CHECK(dec_less(a.text, b.text) == (want < 0));
    FUZZ_CHECK(dec_greater(a.text, b.text) == (want > 0));
}

// The series have no second arithmetic here: they must end (an ESC comes after a while,
// as a user's would), give a number, and leave the precision alone.
void check_series(ByteReader& in) {
    static int polls = 0;
    // The counter is static so that the lambda can use it without a capture, and it starts afresh
    // so that an input behaves the same whatever ran before it. The first 400 polls report no key;
    // from the 401st on they report 27.
    polls = 0;
    dec_poll_key = [] { return ++polls > 400 ? 27 : -1; };
    Operand x = make_operand(in, 2, 6, false);
    std::string r;
    note("series", x.text);
    if (in.flag()) {
        dec_exp(x.text, r);
        parsed(r);
    } else {
        dec_ln(x.text, r);
        // The logarithm of zero or a negative number must give the error text, which the number
        // parser would not be asked to judge.
        if (x.value.neg || x.value.is_zero())
            expect_text(r, dec_error_text);
        else
            parsed(r);
    }
    // The poll is a global and must not stay set for the inputs that follow.
    dec_poll_key = nullptr;
}

// The timing model: every timed kind moves the timer forward by a finite amount, any other
// kind leaves it alone, and the value comes back without its outer blanks.
void check_timing(ByteReader& in) {
    Operand v = make_operand(in, 22, 15, true, true);
    // Kinds 0, 14 and 15 lie outside the timed range 1 to 13 and test that the timer stays
    // untouched.
    int kind = in.range(0, 15), setting = in.range(0, 15);
    // Dividing by 7 gives starting times with a fraction, up to about 9362.
    double timer = in.range(0, 65535) / 7.0, before = timer;
    note("add_operation_time", v.text, "", kind);
    std::string value = v.text + (in.flag() ? "  " : "");
    add_operation_time(timer, kind, value, setting);
    FUZZ_CHECK(value == value.substr(value.find_first_not_of(' ') == std::string::npos
                                         ? value.size()
                                         : value.find_first_not_of(' ')));
    FUZZ_CHECK(value.empty() || value.back() != ' ');
    if (kind >= 1 && kind <= 13)
        FUZZ_CHECK(timer > before && timer - before < 1e6);
    else
        FUZZ_CHECK(timer == before);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static initializer runs once per process, before the first operation: it sets up the
    // library and replaces its tone with an empty function.
    static bool ready = [] {
        dec_setup();
        dec_tone = [](double, double) {};
        return true;
    }();
    (void)ready;
    ByteReader in(data, size);
    // The order of reads is fixed: operation, precision byte, then operands. Changing it, or the
    // numbering of the cases, gives stored inputs another meaning.
    int op = in.range(0, 12);
    // Division and roots are defined for any working precision; the program keeps 30, and
    // the series cut their texts by characters, which only makes numbers at that precision.
    std::uint8_t p = in.byte();
    bool any_precision = op >= 3 && op <= 6;
    // Bytes below 160 keep 30. From 160 on, operations 3 to 6 get 1 to 40: 160 gives 1, 199 gives
    // 40 and 255 gives 16.
    dec_precision = p < 160 || !any_precision ? 30 : 1 + p % 40;
    const int precision = dec_precision;
    switch (op) {
        case 0:
            check_add_sub(in, false);
            break;
        case 1:
            check_add_sub(in, true);
            break;
        case 2:
            check_mul(in);
            break;
        case 3:
        // Division holds two of the thirteen numbers, so it comes up twice as often as the others
        // for evenly spread input.
        case 4: {
            Operand a = make_operand(in, 30, 30, true), b = make_operand(in, 20, 20, true);
            check_div(a, b);
            break;
        }
        case 5:
            check_int_div(in);
            break;
        case 6:
            check_sqrt(in);
            break;
        case 7:
            check_round(in);
            break;
        case 8:
            check_int_pow(in);
            break;
        case 9:
            check_forms(in);
            break;
        case 10:
            check_compare(in);
            break;
        case 11:
            check_series(in);
            break;
        case 12:
            check_timing(in);
            break;
    }
    // Operations may change the working precision while they run but must restore it before they
    // return, on their error paths too.
    FUZZ_CHECK(dec_precision == precision);
    dec_precision = 30;
    return 0;
}
