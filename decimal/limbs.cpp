// Base ten-to-the-9 arithmetic: schoolbook multiplication, digit text in and out.
#include "decimal/limbs.hpp"

#include <cstring>

#include "decimal/number_write.hpp"
#include "decimal/small_moves.hpp"

namespace dec_detail {

namespace {
constexpr std::uint64_t base = limb_base;
}  // namespace

int limbs_from_digits(const char* d, int n, int zeros, std::uint32_t* out) {
    static constexpr std::uint32_t pow10[10] = {1,      10,      100,      1000,      10000,
                                                100000, 1000000, 10000000, 100000000, 1000000000};
    int total = n + zeros, count = 0;
    for (int end = total; end > 0; end -= 9) {
        int start = end > 9 ? end - 9 : 0;
        int stop = end < n ? end : n;  // digits of d in [start, stop), zeros after
        std::uint32_t v = 0;
        int i = start;
        if (stop - i >= 8) {
            v = static_cast<std::uint32_t>(parse8(d + i));
            i += 8;
        }
        for (; i < stop; ++i) v = v * 10 + static_cast<std::uint32_t>(d[i] - '0');
        if (stop < end) v = start < stop ? v * pow10[end - stop] : 0;
        out[count++] = v;
    }
    if (count == 0) out[count++] = 0;
    return count;
}

namespace {

// Limb count without leading zero limbs (at least 1).
int trim_limbs(const std::uint32_t* x, int n) {
    while (n > 1 && x[n - 1] == 0) --n;
    return n;
}

// The nine digits of a limb, leading zeros included.
void put_nine(std::uint32_t w, char* out) {
    out[0] = static_cast<char>('0' + w / 100000000);
    w %= 100000000;
    std::uint32_t hi = w / 10000, lo = w % 10000;
    std::memcpy(out + 1, digit_pairs + 2 * (hi / 100), 2);
    std::memcpy(out + 3, digit_pairs + 2 * (hi % 100), 2);
    std::memcpy(out + 5, digit_pairs + 2 * (lo / 100), 2);
    std::memcpy(out + 7, digit_pairs + 2 * (lo % 100), 2);
}

}  // namespace

int limbs_to_chars(const std::uint32_t* x, int n, char* out) {
    n = trim_limbs(x, n);
    char top[9];
    put_nine(x[n - 1], top);
    int skip = 0;
    while (skip < 8 && top[skip] == '0') ++skip;
    int len = 9 - skip;
    copy_small(out, top + skip, static_cast<std::size_t>(len));
    for (int i = n - 2; i >= 0; --i, len += 9) put_nine(x[i], out + len);
    return len;
}

// Column by column: a column holds at most 14 products below 10^18 each (operands of at most
// 120 digits), so its sum and the carry fit 64 bits and need one division by the base.
void multiply_limbs(const std::uint32_t* a, int na, const std::uint32_t* b, int nb,
                    std::uint32_t* r) {
    std::uint64_t carry = 0;
    for (int k = 0; k < na + nb - 1; ++k) {
        std::uint64_t column = carry;
        int lo = k - nb + 1 > 0 ? k - nb + 1 : 0, hi = k < na - 1 ? k : na - 1;
        for (int i = lo; i <= hi; ++i) column += static_cast<std::uint64_t>(a[i]) * b[k - i];
        carry = column / base;
        r[k] = static_cast<std::uint32_t>(column - carry * base);
    }
    r[na + nb - 1] = static_cast<std::uint32_t>(carry);
}

}  // namespace dec_detail
