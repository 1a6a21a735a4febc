// Forms of a decimal string: canonical and display forms, sign, zero test, order, parts,
// the split form and the small helpers the digit algorithms share.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "decimal/decimal.hpp"
#include "decimal/decimal_internal.hpp"
#include "decimal/short_number.hpp"

int dec_precision = 30;

namespace dec_detail {

void strip_leading_zeros(std::string& s) {
    std::size_t n = 0;
    while (n < s.size() && s[n] == '0') ++n;
    s.erase(0, n);
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s.empty()) s.assign(1, '0');
}

// The first character is never removed: digits "000" keep one zero.
void strip_trailing_zeros(std::string& s) {
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s.empty()) s.assign(1, '0');
}

PrecisionGuard::PrecisionGuard() : saved_(dec_precision) {}
PrecisionGuard::~PrecisionGuard() {
    dec_precision = saved_;
}

}  // namespace dec_detail

using namespace dec_detail;

namespace dec_detail {

void normalize_general(std::string& x) {
    bool negative = !x.empty() && x[0] == '-';
    if (negative) x.erase(0, 1);
    strip_leading_zeros(x);
    if (x.find('.') != std::string::npos) strip_trailing_zeros(x);
    if (negative && x != "0") x.insert(0, 1, '-');
}

int compare_general(const std::string& a, const std::string& b) {
    std::string ca = (!a.empty() && a[0] == '.') ? "0" + a : a;
    std::string cb = (!b.empty() && b[0] == '.') ? "0" + b : b;
    bool na = dec_is_negative(ca), nb = dec_is_negative(cb);
    if (na != nb) return na ? -1 : 1;
    if (ca == cb) return 0;
    long pa = point_pos(ca), pb = point_pos(cb);
    long wa = pa ? pa : static_cast<long>(ca.size()) + 1;
    long wb = pb ? pb : static_cast<long>(cb.size()) + 1;
    int r = (wb > wa || (wa == wb && ca.compare(cb) < 0)) ? -1 : 1;
    return na ? -r : r;
}

}  // namespace dec_detail

namespace {

// Whether [p, p + n) holds a point, eight characters at a time: (v - 1...) & ~v & 80...
// is not zero exactly when some byte of v is zero, that is, some character the point.
bool has_point(const char* p, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t v;
        std::memcpy(&v, p + i, 8);
        v ^= 0x2E2E2E2E2E2E2E2Eull;
        if ((v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull) return true;
    }
    for (; i < n; ++i)
        if (p[i] == '.') return true;
    return false;
}

}  // namespace

namespace {

// The steps of normalize_general worked out as the bounds [s, e) of what stays: leading zeros
// go (and then a point left at the end), and when a point is left the zeros after it at the
// end go, and then the point if it is last; nothing left is "0".
struct Kept {
    std::size_t s, e;
    bool negative;
};

Kept canonical_bounds(const std::string& x) {
    std::size_t n = x.size(), s = n > 0 && x[0] == '-' ? 1 : 0, e = n;
    bool negative = s == 1;
    while (s < e && x[s] == '0') ++s;
    if (s < e && x[e - 1] == '.') --e;
    if (s < e && has_point(x.data() + s, e - s)) {
        while (e - s > 1 && x[e - 1] == '0') --e;
        if (x[e - 1] == '.') --e;
    }
    return {s, e, negative};
}

// Keeps [s, e) of x, with the "-" written just before it when negative: one cut in place.
void keep(std::string& x, Kept k) {
    if (k.s == k.e) {
        x.assign(1, '0');
        return;
    }
    if (k.negative) x[--k.s] = '-';
    if (k.e < x.size()) x.resize(k.e);
    if (k.s > 0) x.erase(0, k.s);
}

}  // namespace

void dec_normalize(std::string& x) {
    keep(x, canonical_bounds(x));
}

namespace {

// The display form of a plain number of up to 20 characters, found in one pass and cut out
// in place: from the first significant digit (or the zero before a leading point) to the last
// one that is not a trailing zero of the fraction. False, with x unchanged, for other texts.
bool format_short(std::string& x) {
    if (x.size() > max_short_chars) return false;
    char* text = x.data();
    const char* c = text;
    // The loops stop at the terminating null character, or at one inside the text.
    bool negative = *c == '-';
    c += negative;
    const char* body = c;
    while (*c == '0') ++c;
    const char* first = c;
    while (digit_of(*c) <= 9) ++c;
    const char* last = c;
    if (*c == '.')
        for (++c; digit_of(*c) <= 9; ++c)
            if (*c != '0') last = c + 1;
    if (c != text + x.size()) return false;
    if (first == last) {  // no significant digit: zero, without a sign
        assign_zero(x, false);
        return true;
    }
    bool zero_before = *first == '.' && first > body;
    if (zero_before) --first;
    auto at = static_cast<std::size_t>(negative), length = static_cast<std::size_t>(last - first);
    if (first != text + at) {
        move_down(text + at, first, length);
        if (negative) text[0] = '-';
    }
    x.erase(at + length);
    if (!zero_before && text[at] == '.') x.insert(at, 1, '0');
    return true;
}

}  // namespace

// The display form: canonical with a "0" before a leading point. When a zero stood before
// that point it is kept instead of cut away and put back.
void dec_format(std::string& x) {
    if (format_short(x)) return;
    Kept k = canonical_bounds(x);
    std::size_t body = k.negative ? 1 : 0;
    bool zero_before = k.s < k.e && x[k.s] == '.' && k.s > body;
    if (zero_before) --k.s;
    keep(x, k);
    if (zero_before) return;
    if (x.size() >= 2 && x[0] == '-' && x[1] == '.') {
        x.insert(1, 1, '0');
    } else if (!x.empty() && x[0] == '.') {
        x.insert(0, 1, '0');
    }
}

void dec_abs(std::string& x) {
    if (!x.empty() && x[0] == '-') x.erase(0, 1);
}

void dec_negate(std::string& x) {
    if (!x.empty() && x[0] == '-') {
        x.erase(0, 1);
    } else {
        x.insert(0, 1, '-');
    }
}

bool dec_is_negative(const std::string& x) {
    return !x.empty() && x[0] == '-';
}

int dec_sign(const std::string& x) {
    return dec_is_negative(x) ? -1 : 1;
}

bool dec_is_zero(const std::string& x) {
    return std::all_of(x.begin(), x.end(),
                       [](char c) { return c == '0' || c == '-' || c == '.' || c == ' '; });
}

// Order by integer width first, then by character code; a leading point counts as "0.".
// Texts without a leading point are compared as they stand, with no copies.
int dec_compare(const std::string& a, const std::string& b) {
    if ((!a.empty() && a[0] == '.') || (!b.empty() && b[0] == '.')) return compare_general(a, b);
    bool na = dec_is_negative(a), nb = dec_is_negative(b);
    if (na != nb) return na ? -1 : 1;
    if (a == b) return 0;
    long pa = point_pos(a), pb = point_pos(b);
    long wa = pa ? pa : static_cast<long>(a.size()) + 1;
    long wb = pb ? pb : static_cast<long>(b.size()) + 1;
    int r = (wb > wa || (wa == wb && a.compare(b) < 0)) ? -1 : 1;
    return na ? -r : r;
}

bool dec_less(const std::string& a, const std::string& b) {
    return dec_compare(a, b) == -1;
}

bool dec_greater(const std::string& a, const std::string& b) {
    return dec_compare(a, b) == 1;
}

void dec_frac_part(std::string& x) {
    std::size_t p = x.find('.');
    if (p == std::string::npos) {
        x.assign(1, '0');
    } else {
        x.erase(0, p);
    }
}

void dec_trunc(std::string& x) {
    std::size_t p = x.find('.');
    if (p == std::string::npos) return;
    x.erase(p);
    if (x.empty() || x == "-") x.assign(1, '0');
}

void dec_split(std::string& x, int& exponent, int& sign, bool strip_trailing) {
    sign = 1;
    if (!x.empty() && x[0] == '-') {
        x.erase(0, 1);
        sign = -1;
    }
    strip_leading_zeros(x);
    std::size_t p = x.find('.');
    if (p == std::string::npos) {
        exponent = static_cast<int>(x.size()) - 1;
    } else if (p == 0) {
        std::size_t q = 1;
        while (q < x.size() && x[q] == '0') ++q;
        x.erase(0, q);
        exponent = -static_cast<int>(q);  // 1 minus the 1-based position q + 1
    } else {
        x.erase(p, 1);
        exponent = static_cast<int>(p) - 1;
    }
    if (strip_trailing) strip_trailing_zeros(x);
}

void dec_join(std::string& digits, int exponent, int sign) {
    long len = static_cast<long>(digits.size());
    if (digits.empty() || digits == "0") {
        digits.assign(1, '0');
    } else if (exponent < 0) {
        digits.insert(0, static_cast<std::size_t>(-exponent - 1), '0');
        digits.insert(0, 1, '.');
    } else if (exponent > len - 1) {
        digits.append(static_cast<std::size_t>(exponent - len + 1), '0');
        digits.push_back('.');
    } else {
        digits.insert(static_cast<std::size_t>(exponent) + 1, 1, '.');
    }
    dec_normalize(digits);
    if (sign == -1) digits.insert(0, 1, '-');
}

void dec_shift(std::string& x, int n) {
    int exponent = 0, sign = 1;
    dec_split(x, exponent, sign, false);
    dec_join(x, exponent + n, sign);
}

void dec_add_small_int(std::string& x, int n) {
    if (n == 0) return;
    std::size_t p = x.find('.');
    long pos = (p == std::string::npos) ? static_cast<long>(x.size()) : static_cast<long>(p);
    if (n > 0) {
        long carry = n;
        while (carry != 0) {
            if (pos < 1) {
                x = std::to_string(carry) + x;
                break;
            }
            long v = carry + digit_at(x, pos);
            x[static_cast<std::size_t>(pos - 1)] = static_cast<char>('0' + v % 10);
            carry = v / 10;
            --pos;
        }
    } else {
        long borrow = -static_cast<long>(n);
        while (borrow != 0) {
            if (pos < 1) {
                x.assign(1, '0');
                break;
            }
            long v = digit_at(x, pos) - borrow;
            borrow = v < 0 ? (-v + 9) / 10 : 0;
            v += 10 * borrow;
            x[static_cast<std::size_t>(pos - 1)] = static_cast<char>('0' + v);
            --pos;
        }
    }
    strip_leading_zeros(x);
}

void dec_cut_to_precision(std::string& x) {
    long keep = std::max(0L, static_cast<long>(dec_precision) + 1);
    if (static_cast<long>(x.size()) > keep) x.resize(static_cast<std::size_t>(keep));
}
