// Square root by the pencil-and-paper method (digit pairs, trial digit corrected downwards,
// truncated) and rounding half away from zero to n decimals.
#include "decimal/decimal.hpp"
#include "decimal/decimal_internal.hpp"

namespace dec_detail {

void sqrt_general(std::string& x, std::string& root) {
    if (!x.empty() && x[0] == '-') {
        root = dec_error_text;
        return;
    }
    int e = 0, sign = 1;
    dec_split(x, e, sign, true);
    const std::string& d = x;
    long n = static_cast<long>(d.size());
    long k = (e % 2 != 0) ? 2 : 1;
    PrecisionGuard guard;
    int h = e / 2 + 1;
    if (h > dec_precision) dec_precision = h;
    std::string padded = d + "0";
    int g = 0;
    for (long i = 0; i < k; ++i) g = g * 10 + digit_value(padded[static_cast<std::size_t>(i)]);
    int r = 0;
    while ((r + 1) * (r + 1) <= g) ++r;
    std::string text(1, static_cast<char>('0' + r));
    std::string rem = std::to_string(g - r * r);
    long pos = k + 1;
    std::string t, y, ty, prod, next, one_copy;
    while (static_cast<long>(text.size()) < dec_precision && !(pos > n && dec_is_zero(rem))) {
        std::string pair = pos <= n ? d.substr(static_cast<std::size_t>(pos - 1), 2) : "";
        pair.resize(2, '0');
        rem += pair;
        pos += 2;
        std::string r1 = text, r2 = text;
        dec_add(r1, r2, t);
        dec_shift(t, 1);
        // While the root is still zero (a first group read as zero, as a text that is not a
        // number can give) there is nothing to divide by: the trial digit starts at 9, with
        // R made canonical as the division would have made it.
        if (dec_is_zero(t)) {
            dec_normalize(rem);
            y.assign(1, '9');
        } else {
            dec_int_div(rem, t, y);
        }
        for (;;) {
            dec_add(t, y, ty);
            dec_mul(ty, y, prod);
            // A digit 0 always fits a remainder read from digits; the test on it ends the
            // search whatever other characters the text holds.
            if (!dec_greater(prod, rem) || dec_is_zero(y)) break;
            dec_add_small_int(y, -1);
        }
        text += y;
        dec_sub(rem, prod, next);
        rem = next;
    }
    dec_join(x, e, sign);
    int re = e >= 0 ? e / 2 : -((-e + 1) / 2);
    dec_join(text, re, 1);
    root = text;
}

}  // namespace dec_detail

void dec_round(std::string& x, int n) {
    bool negative = !x.empty() && x[0] == '-';
    if (negative) x.erase(0, 1);
    long p = dec_detail::point_pos(x);
    if (p == 0) p = static_cast<long>(x.size()) + 1;
    long c = p + n;
    bool have_d = c + 1 <= static_cast<long>(x.size()) && c >= 0;
    char d = have_d ? x[static_cast<std::size_t>(c)] : ' ';
    if (c >= 0 && c < static_cast<long>(x.size())) x.resize(static_cast<std::size_t>(c));
    if (have_d && dec_detail::digit_value(d) >= 5) {
        int e = 0, sign = 1;
        dec_split(x, e, sign, false);
        std::size_t before = x.size();
        dec_add_small_int(x, 1);
        if (x.size() > before) ++e;
        dec_join(x, e, 1);
    }
    if (negative && !dec_is_zero(x)) x.insert(0, 1, '-');
}
