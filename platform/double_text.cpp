#include "platform/double_text.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace lumo {

namespace {

// value = digits x 10^exponent, the digits without leading or trailing zeros.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

bool reads_back(const char* text, double value) {
    return std::strtod(text, nullptr) == value;
}

// The p-digit decimal printf rounds the value to, as digits and the exponent of the last one.
void nearest_with_digits(double value, int p, unsigned long long& n, int& exponent) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", p - 1, value);
    n = 0;
    const char* c = text;
    for (; *c != 'e'; ++c)
        if (*c != '.') n = n * 10 + static_cast<unsigned>(*c - '0');
    exponent = std::atoi(c + 1) - (p - 1);
}

Decimal as_decimal(unsigned long long n, int exponent) {
    Decimal d{std::to_string(n), exponent};
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back(), ++d.exponent;
    return d;
}

// The fewest digits that read back as the value (positive and finite), the nearest to it
// among them. The nearest p-digit decimal fails only when the value sits near a power of two,
// where the doubles below are twice as dense as above: then the p-digit neighbour on the
// other side of the value may still read back, and is the answer. Two such decimals are
// never equally near (a double is never halfway between two that read back as it).
Decimal shortest_decimal(double value) {
    for (int p = 1; p < 17; ++p) {
        unsigned long long n = 0;
        int exponent = 0;
        nearest_with_digits(value, p, n, exponent);
        char text[48];
        std::snprintf(text, sizeof text, "%llue%d", n, exponent);
        if (reads_back(text, value)) return as_decimal(n, exponent);
        unsigned long long other = std::strtod(text, nullptr) < value ? n + 1 : n - 1;
        std::snprintf(text, sizeof text, "%llue%d", other, exponent);
        if (reads_back(text, value)) return as_decimal(other, exponent);
    }
    unsigned long long n = 0;
    int exponent = 0;
    nearest_with_digits(value, 17, n, exponent);  // 17 digits always read back
    return as_decimal(n, exponent);
}

// Every digit of a whole double, as printf writes it.
std::string whole_number_text(double magnitude) {
    int length = std::snprintf(nullptr, 0, "%.0f", magnitude);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.0f", magnitude);
    text.pop_back();
    return text;
}

std::string fixed_text(const Decimal& d, double magnitude) {
    if (d.exponent >= 0) return whole_number_text(magnitude);
    auto length = static_cast<int>(d.digits.size());
    int whole = length + d.exponent;  // digits before the point
    if (whole > 0)
        return d.digits.substr(0, static_cast<std::size_t>(whole)) + "." +
               d.digits.substr(static_cast<std::size_t>(whole));
    return "0." + std::string(static_cast<std::size_t>(-whole), '0') + d.digits;
}

std::string exponent_text(const Decimal& d) {
    int power = d.exponent + static_cast<int>(d.digits.size()) - 1;
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1) text += "." + d.digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", power < 0 ? '-' : '+', std::abs(power));
    return text + tail;
}

std::size_t fixed_length(const Decimal& d) {
    auto length = static_cast<int>(d.digits.size());
    if (d.exponent >= 0) return static_cast<std::size_t>(length + d.exponent);
    int whole = length + d.exponent;
    return static_cast<std::size_t>(whole > 0 ? length + 1 : 2 - d.exponent);
}

}  // namespace

std::string double_text(double value, DoubleForm form) {
    std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return sign + "nan";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    double magnitude = std::fabs(value);
    Decimal d = shortest_decimal(magnitude);
    if (form == DoubleForm::fixed) return sign + fixed_text(d, magnitude);
    std::string exponent_form = exponent_text(d);
    if (fixed_length(d) <= exponent_form.size()) return sign + fixed_text(d, magnitude);
    return sign + exponent_form;
}

}  // namespace lumo
