// Base ten-to-the-9 arithmetic: schoolbook multiplication and long division with a two-limb
// trial quotient corrected downwards (the classic normalised method).
#include "decimal/limbs.hpp"

#include <cstring>

#include "decimal/plain_number.hpp"

namespace dec_detail {

namespace {
constexpr std::uint64_t base = limb_base;
constexpr int max_limbs = 80;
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

int trim_limbs(const std::uint32_t* x, int n) {
    while (n > 1 && x[n - 1] == 0) --n;
    return n;
}

namespace {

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

int compare_limbs(const std::uint32_t* a, int na, const std::uint32_t* b, int nb) {
    if (na != nb) return na < nb ? -1 : 1;
    for (int i = na - 1; i >= 0; --i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

namespace {

// out = x * f for a small factor f; out has n + 1 limbs.
void scale(const std::uint32_t* x, int n, std::uint32_t f, std::uint32_t* out) {
    std::uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
        std::uint64_t t = static_cast<std::uint64_t>(x[i]) * f + carry;
        carry = t / base;
        out[i] = static_cast<std::uint32_t>(t - carry * base);
    }
    out[n] = static_cast<std::uint32_t>(carry);
}

}  // namespace

void divide_limbs(const std::uint32_t* u, int nu, const std::uint32_t* v, int nv,
                  std::uint32_t* q) {
    if (nv == 1) {
        std::uint64_t r = 0, d = v[0];
        for (int j = nu - 1; j >= 0; --j) {
            std::uint64_t cur = r * base + u[j];
            q[j] = static_cast<std::uint32_t>(cur / d);
            r = cur - q[j] * d;
        }
        return;
    }
    // Normalise so that the divisor's top limb is at least half the base.
    std::uint32_t f = static_cast<std::uint32_t>(base / (v[nv - 1] + 1ull));
    std::uint32_t un[max_limbs + 2], vn[max_limbs + 2];
    scale(u, nu, f, un);
    scale(v, nv, f, vn);
    std::uint64_t vtop = vn[nv - 1], vnext = vn[nv - 2];
    for (int j = nu - nv; j >= 0; --j) {
        std::uint64_t num = un[j + nv] * base + un[j + nv - 1];
        std::uint64_t qhat = num / vtop, rhat = num - qhat * vtop;
        while (qhat >= base || qhat * vnext > rhat * base + un[j + nv - 2]) {
            --qhat;
            rhat += vtop;
            if (rhat >= base) break;
        }
        std::int64_t borrow = 0;
        std::uint64_t carry = 0;
        for (int i = 0; i < nv; ++i) {
            std::uint64_t p = qhat * vn[i] + carry;
            carry = p / base;
            std::int64_t t = static_cast<std::int64_t>(un[i + j]) -
                             static_cast<std::int64_t>(p - carry * base) - borrow;
            borrow = t < 0;
            un[i + j] = static_cast<std::uint32_t>(t < 0 ? t + static_cast<std::int64_t>(base) : t);
        }
        std::int64_t t =
            static_cast<std::int64_t>(un[j + nv]) - static_cast<std::int64_t>(carry) - borrow;
        if (t < 0) {  // the trial digit was one too large: add the divisor back
            --qhat;
            std::uint64_t c = 0;
            for (int i = 0; i < nv; ++i) {
                std::uint64_t s = static_cast<std::uint64_t>(un[i + j]) + vn[i] + c;
                c = s >= base;
                un[i + j] = static_cast<std::uint32_t>(c ? s - base : s);
            }
            t += static_cast<std::int64_t>(c);
        }
        un[j + nv] = static_cast<std::uint32_t>(t);
        q[j] = static_cast<std::uint32_t>(qhat);
    }
}

}  // namespace dec_detail
