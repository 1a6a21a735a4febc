#include "screen/print_using.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace lumo {

namespace {

// Adds one unit to the last digit of a digit string, carrying to the left; may grow it.
void increment_digits(std::string& digits) {
    for (auto i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

}  // namespace

std::string print_using(double value, int before, int after) {
    if (!std::isfinite(value)) return std::string("%") + (std::isnan(value) ? "NAN" : "INF");
    // The shortest decimal text that reads back as the value: 1.0005 stays 1.0005 and so
    // rounds up, as a person reading the timer expects.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    std::string text(buf, res.ptr);
    auto point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);

    auto decimals = static_cast<std::size_t>(after < 0 ? 0 : after);
    bool round_up = fraction.size() > decimals && fraction[decimals] >= '5';
    fraction.resize(decimals, '0');
    if (round_up) {
        std::string digits = whole + fraction;
        increment_digits(digits);
        whole = digits.substr(0, digits.size() - decimals);
        fraction = digits.substr(digits.size() - decimals);
    }
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    if (whole.empty()) whole = "0";

    bool negative = value < 0;  // -0.0004 shows as -0.000, as BASIC writes it
    std::string body = (negative ? "-" : "") + whole + (after > 0 ? "." + fraction : "");
    auto sign_and_whole = whole.size() + (negative ? 1 : 0);
    if (sign_and_whole > static_cast<std::size_t>(before < 0 ? 0 : before)) return "%" + body;
    auto width = static_cast<std::size_t>(before) + (after > 0 ? decimals + 1 : 0);
    return std::string(width - body.size(), ' ') + body;
}

}  // namespace lumo
