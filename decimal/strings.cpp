// Forms of a decimal string: canonical and display forms, sign, zero test, order, parts,
// the split form and the small helpers the digit algorithms share.
#include <algorithm>
#include <string_view>

#include "decimal/decimal.hpp"
#include "decimal/decimal_internal.hpp"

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

namespace {

// The steps of the canonical form worked out as the bounds [s, e) of what stays: a "-" is set
// aside, the leading zeros go (and then a point left at the end), and when a point is left the
// zeros at the end go (never the first character left), and then the point if it is last.
struct Kept {
    std::size_t s, e;
    bool negative;
};

// Whether [p, end) holds a point: a plain loop, which at a number's lengths costs less than
// a library call.
bool has_point(const char* p, const char* end) {
    for (; p < end; ++p)
        if (*p == '.') return true;
    return false;
}

Kept canonical_bounds(const std::string& x) {
    std::size_t n = x.size(), s = n > 0 && x[0] == '-' ? 1 : 0, e = n;
    bool negative = s == 1;
    while (s < e && x[s] == '0') ++s;
    if (s < e && x[e - 1] == '.') --e;
    if (s < e && has_point(x.data() + s, x.data() + e)) {
        while (e - s > 1 && x[e - 1] == '0') --e;
        if (x[e - 1] == '.') --e;
    }
    return {s, e, negative};
}

// x keeps [s, e), with the "-" written just before it: one cut in place. Nothing left is "0";
// what is left never begins with "0", so the "-" always goes back.
void keep(std::string& x, Kept k) {
    if (k.s == k.e) {
        x.assign(1, '0');
        return;
    }
    if (k.negative) x[--k.s] = '-';
    x.resize(k.e);
    if (k.s > 0) x.erase(0, k.s);
}

}  // namespace

void dec_normalize(std::string& x) {
    keep(x, canonical_bounds(x));
}

// The display form: canonical with a "0" before a leading point, where a zero that stood
// before the point is kept rather than cut away and put back.
void dec_format(std::string& x) {
    Kept k = canonical_bounds(x);
    bool point_first = k.s < k.e && x[k.s] == '.';
    bool zero_before = point_first && k.s > (k.negative ? 1u : 0u);
    if (zero_before) --k.s;
    keep(x, k);
    if (zero_before) return;
    // On what is left (a text that is no number can leave "-." after a leading "0").
    if (x.size() >= 2 && x[0] == '-' && x[1] == '.') {
        x.insert(1, 1, '0');
    } else if (x[0] == '.') {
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

namespace {

// The order of the characters of ("0" when zero_a) a and ("0" when zero_b) b: -1, 0 or +1.
int text_order(std::string_view a, bool zero_a, std::string_view b, bool zero_b) {
    if (zero_a == zero_b) {
        int c = a.compare(b);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (zero_b) return -text_order(b, true, a, false);
    if (b.empty() || b[0] < '0') return 1;  // the "0" in front of a decides
    if (b[0] > '0') return -1;
    return text_order(a, false, b.substr(1), false);
}

}  // namespace

// Order by integer width first, then by character code; an operand that begins with the
// point is read as if a "0" stood in front of it (without making that text).
int dec_compare(const std::string& a, const std::string& b) {
    bool za = !a.empty() && a[0] == '.', zb = !b.empty() && b[0] == '.';
    bool na = dec_is_negative(a), nb = dec_is_negative(b);
    if (na != nb) return na ? -1 : 1;
    long pa = point_pos(a), pb = point_pos(b);
    long wa = za ? 2 : pa ? pa : static_cast<long>(a.size()) + 1;
    long wb = zb ? 2 : pb ? pb : static_cast<long>(b.size()) + 1;
    int r = wb > wa ? -1 : 1;  // texts of different widths are never the same
    if (wa == wb) {
        int order = text_order(a, za, b, zb);
        if (order == 0) return 0;
        r = order;
    }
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
