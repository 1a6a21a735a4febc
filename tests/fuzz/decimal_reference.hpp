// A second, plain decimal arithmetic for the decimal fuzz target: a number is a sign, a whole
// number of digits and a scale (value = digits / 10^scale), computed by schoolbook digit
// loops. Exact only: division and roots are checked through products, never computed.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace lumo::fuzz {

// --- whole numbers as digit texts ("0" for zero, no leading zeros) ---

inline std::string nat_strip(std::string s) {
    std::size_t n = s.find_first_not_of('0');
    return n == std::string::npos ? "0" : s.substr(n);
}

inline int nat_cmp(const std::string& x, const std::string& y) {
    std::string a = nat_strip(x), b = nat_strip(y);  // zeros put in front to align scales
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

inline std::string nat_add(const std::string& a, const std::string& b) {
    std::string r;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        int v = carry;
        if (i < a.size()) v += a[a.size() - 1 - i] - '0';
        if (i < b.size()) v += b[b.size() - 1 - i] - '0';
        r.push_back(static_cast<char>('0' + v % 10));
        carry = v / 10;
    }
    std::reverse(r.begin(), r.end());
    return nat_strip(r);
}

// a - b for a >= b.
inline std::string nat_sub(const std::string& a, const std::string& b) {
    std::string r;
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int v =
            (a[a.size() - 1 - i] - '0') - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        borrow = v < 0;
        r.push_back(static_cast<char>('0' + (v + 10) % 10));
    }
    std::reverse(r.begin(), r.end());
    return nat_strip(r);
}

inline std::string nat_mul(const std::string& a, const std::string& b) {
    std::vector<int> cells(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j) cells[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    for (std::size_t k = cells.size() - 1; k > 0; --k) {
        cells[k - 1] += cells[k] / 10;
        cells[k] %= 10;
    }
    std::string r;
    for (int c : cells) r.push_back(static_cast<char>('0' + c));
    return nat_strip(r);
}

// --- signed decimals ---

struct Num {
    bool neg = false;
    std::string mag = "0";
    int scale = 0;  // digits after the point

    bool is_zero() const { return mag == "0"; }
    // The power of ten of the first digit (0 for zero).
    int lead_exponent() const { return is_zero() ? 0 : static_cast<int>(mag.size()) - 1 - scale; }
};

inline Num tidy(Num x) {
    x.mag = nat_strip(x.mag);
    while (x.scale > 0 && x.mag.size() > 1 && x.mag.back() == '0') x.mag.pop_back(), --x.scale;
    if (x.scale < 0) x.mag += std::string(static_cast<std::size_t>(-x.scale), '0'), x.scale = 0;
    if (x.is_zero()) x.neg = false, x.scale = 0;
    return x;
}

inline Num with_scale(Num x, int scale) {
    if (scale > x.scale) x.mag += std::string(static_cast<std::size_t>(scale - x.scale), '0');
    x.scale = scale;
    return x;
}

// A decimal string: optional "-", digits, at most one point, one digit at least.
inline std::optional<Num> parse_num(const std::string& text) {
    Num x;
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-') x.neg = true, ++at;
    std::string digits;
    bool point = false, any = false;
    for (; at < text.size(); ++at) {
        char c = text[at];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digits += c, any = true;
            if (point) ++x.scale;
        } else {
            return std::nullopt;
        }
    }
    if (!any) return std::nullopt;
    x.mag = digits;
    return tidy(x);
}

inline std::string canonical(const Num& v) {
    Num x = tidy(v);
    if (x.is_zero()) return "0";
    std::string m = x.mag;
    if (static_cast<int>(m.size()) <= x.scale)
        m.insert(0, static_cast<std::size_t>(x.scale) - m.size() + 1, '0');
    std::string whole = m.substr(0, m.size() - static_cast<std::size_t>(x.scale));
    std::string frac = m.substr(m.size() - static_cast<std::size_t>(x.scale));
    if (whole == "0") whole.clear();
    return (x.neg ? "-" : "") + whole + (frac.empty() ? "" : "." + frac);
}

inline Num negated(Num x) {
    if (!x.is_zero()) x.neg = !x.neg;
    return x;
}
inline Num absolute(Num x) {
    x.neg = false;
    return x;
}

inline Num add(const Num& a, const Num& b) {
    int s = std::max(a.scale, b.scale);
    Num x = with_scale(a, s), y = with_scale(b, s), r;
    r.scale = s;
    if (x.neg == y.neg) {
        r.mag = nat_add(x.mag, y.mag), r.neg = x.neg;
    } else if (nat_cmp(x.mag, y.mag) >= 0) {
        r.mag = nat_sub(x.mag, y.mag), r.neg = x.neg;
    } else {
        r.mag = nat_sub(y.mag, x.mag), r.neg = y.neg;
    }
    return tidy(r);
}

inline Num sub(const Num& a, const Num& b) {
    return add(a, negated(b));
}

inline Num mul(const Num& a, const Num& b) {
    Num r;
    r.mag = nat_mul(a.mag, b.mag);
    r.scale = a.scale + b.scale;
    r.neg = a.neg != b.neg;
    return tidy(r);
}

inline int cmp(const Num& a, const Num& b) {
    Num d = sub(a, b);
    return d.is_zero() ? 0 : d.neg ? -1 : 1;
}

// One unit at the power of ten e.
inline Num unit(int e) {
    Num u;
    if (e >= 0) {
        u.mag = "1" + std::string(static_cast<std::size_t>(e), '0');
    } else {
        u.mag = "1", u.scale = -e;
    }
    return u;
}

inline Num shifted(Num x, int n) {
    x.scale -= n;
    return tidy(x);
}

// Whether x is a whole multiple of 10^e.
inline bool multiple_of_unit(const Num& x, int e) {
    Num t = tidy(x);
    return t.is_zero() || t.scale <= -e ||
           (t.scale == 0 && e > 0 && t.mag.size() > static_cast<std::size_t>(e) &&
            t.mag.find_first_not_of('0', t.mag.size() - static_cast<std::size_t>(e)) ==
                std::string::npos);
}

inline Num truncated(Num x) {
    x = tidy(x);
    if (x.scale == 0) return x;
    x.mag = static_cast<int>(x.mag.size()) > x.scale
                ? x.mag.substr(0, x.mag.size() - static_cast<std::size_t>(x.scale))
                : "0";
    x.scale = 0;
    return tidy(x);
}

}  // namespace lumo::fuzz
