// Powers, natural logarithm and exponential. Integer powers multiply exactly by repeated
// squaring; the logarithm and exponential sum power series with five guard digits, cutting
// every term by characters, and stop early on ESC.
#include "decimal/decimal.hpp"
#include "decimal/decimal_internal.hpp"

namespace {

using dec_detail::PrecisionGuard;

// Raises numbers to powers and computes logarithms and exponentials on decimal text. dec_pow sends
// an exponent without a point to dec_int_pow, and otherwise chains dec_ln, a multiplication and
// dec_exp. Both series run at a raised dec_precision until a term is cut to zero, then cut the sum
// outside the guarded block. They share dec_constants, where slots 12, 13 and 14 serve exp(1),
// ln(10) and ln(2).
bool is_odd(const std::string& x) {
    return !x.empty() && dec_detail::digit_value(x.back()) % 2 == 1;
}

// a = a op b through a temporary, since results must not alias operands.
void mul_into(std::string& a, std::string b) {
    // b is taken by value, so a call may pass the same variable twice, as in squaring, or a
    // literal.
    std::string t;
    dec_mul(a, b, t);
    a = std::move(t);
}

void div_into(std::string& a, std::string b) {
    std::string t;
    dec_div(a, b, t);
    a = std::move(t);
}

void add_into(std::string& a, std::string b) {
    std::string t;
    dec_add(a, b, t);
    a = std::move(t);
}

void sub_into(std::string& a, std::string b) {
    std::string t;
    dec_sub(a, b, t);
    a = std::move(t);
}

// A stored constant long enough for the working precision, cut to it; false otherwise.
bool recall_constant(int slot, std::string& result) {
    const std::string& stored = dec_constants[static_cast<std::size_t>(slot)];
    // One character is allowed for the point: precision 10 needs 11 characters. An empty slot
    // counts as -1 and is refused; the cast comes first so that the subtraction cannot wrap.
    if (static_cast<long>(stored.size()) - 1 < dec_precision) return false;
    result = stored;
    dec_cut_to_precision(result);
    return true;
}

}  // namespace

void dec_int_pow(std::string& base, std::string& exponent, std::string& result) {
    // The caller's exponent itself loses its decimals. A zero exponent then gives 1 for every
    // base, 0 included.
    dec_trunc(exponent);
    if (dec_is_zero(exponent)) {
        result.assign(1, '1');
        return;
    }
    bool negative = dec_is_negative(exponent);
    // The sign comes off the caller's string and has to be put back below.
    if (negative) exponent.erase(0, 1);
    std::string e = base, f = exponent, r = "1", two = "2", half;
    // r times e to the power f stays equal to the wanted power. For 3 to the power 5: r = 3, e =
    // 9, f = 2; then e = 81, f = 1; then r = 243 and f = 0.
    for (;;) {
        if (is_odd(f)) mul_into(r, e);
        dec_int_div(f, two, half);
        f = half;
        if (dec_is_zero(f)) break;
        mul_into(e, e);  // the square after the last factor would be thrown away
    }
    if (negative) {
        exponent.insert(0, 1, '-');
        std::string one = "1";
        // Inverting only the finished power takes a single division.
        dec_div(one, r, result);
    } else {
        result = r;
    }
}

void dec_pow(std::string& base, std::string& exponent, std::string& result) {
    // The point in the text picks the path, not the value behind it.
    if (exponent.find('.') == std::string::npos) {
        dec_int_pow(base, exponent, result);
        return;
    }
    bool negative = dec_is_negative(exponent);
    if (negative) exponent.erase(0, 1);
    std::string logarithm, product;
    dec_ln(base, logarithm);
    if (logarithm == dec_error_text) {
        result = dec_error_text;  // no logarithm, no power
    } else {
        dec_mul(logarithm, exponent, product);
        dec_exp(product, result);
    }
    if (negative) {
        exponent.insert(0, 1, '-');
        // The error text is no number, so it is passed on without inverting.
        if (result != dec_error_text) dec_reciprocal(result);
    }
}

void dec_exp(std::string& x, std::string& result) {
    bool store = false;
    if (x == "1") {
        if (recall_constant(12, result)) return;
        // Reached only when the stored value is too short, so a longer one is not replaced by a
        // shorter.
        store = true;
    }
    std::string sum = "1", term = "1", n = "1";
    {
        PrecisionGuard guard;
        dec_precision += 5;
        for (;;) {
            // Each term comes from the one before, times x and over n: for x = 2 the terms are 2,
            // 2, 1.33 and so on.
            mul_into(term, x);
            dec_cut_to_precision(term);
            div_into(term, n);
            dec_cut_to_precision(term);
            if (dec_is_zero(term)) break;
            add_into(sum, term);
            dec_add_small_int(n, 1);
            // ESC keeps the sum reached so far as the result.
            if (dec_detail::escape_pressed()) break;
        }
    }
    dec_cut_to_precision(sum);
    result = sum;
    if (store) dec_constants[12] = result;
}

void dec_ln(std::string& x, std::string& result) {
    std::string zero = "0";
    if (!dec_greater(x, zero)) {
        result = dec_error_text;
        return;
    }
    // Slot 0 stands for no stored constant.
    int slot = x == "10" ? 13 : x == "2" ? 14 : 0;
    if (slot != 0 && recall_constant(slot, result)) return;
    std::string sum;
    {
        PrecisionGuard guard;
        dec_precision += 5;
        if (dec_less(x, "1.6")) {
            // Sums y - y^2/2 + y^3/3 - ... with y = x - 1, which lies between -1 and 0.6 here. For
            // x = 1.5: 0.5 - 0.125 + 0.0417. The sum starts with the first term, so n starts at 2.
            std::string y, one = "1";
            dec_sub(x, one, y);
            std::string power = y, term, n = "2";
            sum = y;
            for (bool subtract = true;; subtract = !subtract) {
                mul_into(power, y);
                dec_cut_to_precision(power);
                term = power;
                div_into(term, n);
                dec_cut_to_precision(term);
                if (dec_is_zero(term)) break;
                if (subtract) {
                    sub_into(sum, term);
                } else {
                    add_into(sum, term);
                }
                dec_add_small_int(n, 1);
                if (dec_detail::escape_pressed()) break;
            }
        } else {
            // From 1.6 up, ln(x) is twice y + y^3/3 + y^5/5 + ... with y = (x - 1) / (x + 1),
            // which stays below 1 for any x. For x = 2, y = 1/3 and two terms already give about
            // 0.691.
            std::string below = x, above = x, y;
            dec_add_small_int(below, -1);
            dec_add_small_int(above, 1);
            dec_div(below, above, y);
            std::string y2 = y;
            mul_into(y2, y);
            dec_cut_to_precision(y2);
            std::string power = y, term, n = "3";
            sum = y;
            for (;;) {
                // Only odd powers occur, so power grows by y squared and n by 2.
                mul_into(power, y2);
                dec_cut_to_precision(power);
                term = power;
                div_into(term, n);
                dec_cut_to_precision(term);
                if (dec_is_zero(term)) break;
                add_into(sum, term);
                dec_add_small_int(n, 2);
                if (dec_detail::escape_pressed()) break;
            }
            // Doubling comes before the final cut, while the guard digits are still there.
            mul_into(sum, "2");
        }
    }
    dec_cut_to_precision(sum);
    result = sum;
    if (slot != 0) dec_constants[static_cast<std::size_t>(slot)] = result;
}
