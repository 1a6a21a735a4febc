// Square root of plain numbers: the truncated root is the integer square root of the operand
// scaled so that its last wanted digit is the units digit. With at most 38 root digits the
// root fits 128 bits and its square 256, so the search runs in binary: a double estimate good
// to about 1e-16, then rounds that correct r by (m - r^2) / 2r computed in double, each
// shrinking the error by that factor again, and a last exact check of r^2 <= m < (r+1)^2.
// Kept for the machine's roots: without it the root loop of bench/ costs 128,877 instructions
// a step instead of 8,744. Other operands go to the digit-pair method (sqrt_round.cpp), the
// reference that tests/decimal holds this path to.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "decimal/decimal.hpp"
#include "decimal/decimal_internal.hpp"
#include "decimal/number_scan.hpp"
#include "decimal/number_write.hpp"
#include "decimal/wide.hpp"

namespace {

using namespace dec_detail;

constexpr int max_root_digits = 38;

// The largest r with r * r <= m, for m below 10 to the power 76.
u128 integer_sqrt(const U256& m) {
    u128 r = double_to_u128(std::sqrt(to_double(m)));
    if (r == 0) r = 1;
    for (int round = 0; round < 200; ++round) {
        U256 s = square(r);
        int c = compare(s, m);
        if (c == 0) return r;
        U256 d = c < 0 ? minus(m, s) : minus(s, m);
        double correction = to_double(d) / (2 * u128_to_double(r));
        if (c > 0) {
            r -= std::max<u128>(1, double_to_u128(std::ceil(correction)));
        } else if (correction >= 2) {
            r += double_to_u128(correction);
        } else {
            // A correction below 2 may be a step below 1 rounded up in double: stepping by it
            // would swing r between two neighbours for ever, so r + 1 is tested exactly.
            // r^2 < m: r + 1 is still not too large when m - r^2 >= 2r + 1.
            U256 t;
            t.w[0] = static_cast<u64>(r);
            t.w[1] = static_cast<u64>(r >> 64);
            mul_add(t, 2, 1);
            if (compare(d, t) < 0) return r;
            ++r;
        }
    }
    return r;
}

}  // namespace

void dec_sqrt(std::string& x, std::string& root) {
    // Leading blanks go first, as sums drop them: a blank before a minus is still a negative
    // number, and a blank read as a leading zero digit would leave the first root digit nothing
    // to divide by.
    if (!x.empty() && x[0] == ' ') {
        std::size_t first = std::min(x.find_first_not_of(' '), x.size());
        if (first < x.size() && x[first] == '-') {
            assign_error(root);
            return;
        }
        x.erase(0, first);
    }
    Scan s;
    if (x.size() > static_cast<std::size_t>(max_plain_chars) || !scan_number(x, false, s)) {
        sqrt_general(x, root);
        return;
    }
    if (s.negative) {
        assign_error(root);
        return;
    }
    if (is_zero(s)) {
        root.assign(1, '0');
        put_back(x, s, false);
        return;
    }
    Digits p;
    take_digits(x, s, p);
    int e = p.e;
    int digits = std::max({static_cast<int>(dec_precision), e / 2 + 1, 1});
    if (digits > max_root_digits) {
        sqrt_general(x, root);
        return;
    }
    int first = e >= 0 ? e / 2 : -((-e + 1) / 2);  // power of ten of the root's first digit
    int last = first - digits + 1;
    int k = (e - p.n + 1) - 2 * last;  // m = the operand times ten to the power -2 last
    U256 m = k >= 0 ? from_digits(p.d, p.n, k) : from_digits(p.d, p.n + k, 0);
    char text[38];
    put_38(integer_sqrt(m), text);
    write_digits(root, false, text, 38, last);
    put_back(x, s, false);
}
