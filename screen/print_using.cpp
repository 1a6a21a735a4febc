#include "screen/print_using.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/double_text.hpp"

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

constexpr int quick_most_decimals = 15;
constexpr double quick_limit = 4503599627370496.0;  // 2^52: whole numbers and halves exact
constexpr std::uint64_t powers_of_ten[quick_most_decimals + 1] = {1,
                                                                  10,
                                                                  100,
                                                                  1000,
                                                                  10000,
                                                                  100000,
                                                                  1000000,
                                                                  10000000,
                                                                  100000000,
                                                                  1000000000,
                                                                  10000000000,
                                                                  100000000000,
                                                                  1000000000000,
                                                                  10000000000000,
                                                                  100000000000000,
                                                                  1000000000000000};

// "00" to "99": the digits are written two at a time.
constexpr auto digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Digits of n (at least `least` of them, zeros in front) written backwards from `end`;
// returns where they begin.
char* digits_before(char* end, std::uint64_t n, int least) {
    char* begin = end;
    // The low eight digits in 32-bit arithmetic, which is cheaper, when more follow.
    if (n >= 100000000) {
        auto low = static_cast<std::uint32_t>(n % 100000000);
        n /= 100000000;
        for (int i = 0; i < 4; ++i, low /= 100) {
            begin -= 2;
            std::memcpy(begin, &digit_pairs[2 * (low % 100)], 2);
        }
    }
    while (n >= 100) {
        begin -= 2;
        std::memcpy(begin, &digit_pairs[static_cast<std::size_t>(2 * (n % 100))], 2);
        n /= 100;
    }
    if (n >= 10) {
        begin -= 2;
        std::memcpy(begin, &digit_pairs[static_cast<std::size_t>(2 * n)], 2);
    } else {
        *--begin = static_cast<char>('0' + n);
    }
    while (end - begin < least) *--begin = '0';
    return begin;
}

// The rounded value scaled to whole units of the last decimal, or false when the double
// arithmetic cannot be trusted to round as the shortest decimal text does: the scaled value
// too large, or within a few units in the last place of a half. The shortest text differs
// from the value by half a unit in its last place at most, and the scaling rounds once more;
// a margin of 16 units covers both with room to spare.
bool quick_units(double magnitude, int after, std::uint64_t& units) {
    double scaled = magnitude * static_cast<double>(powers_of_ten[after]);
    if (!(scaled < quick_limit)) return false;
    double whole = std::floor(scaled);
    double fraction = scaled - whole;  // exact below 2^52
    double margin = 16 * scaled * 0x1p-52 + 0x1p-1074;
    if (std::fabs(fraction - 0.5) <= margin) return false;
    units = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    return true;
}

// Copies as much of `text` as fits, and says how long it was.
std::size_t copy_out(char* out, std::size_t room, const char* text, std::size_t length) {
    std::memcpy(out, text, std::min(room, length));
    return length;
}

}  // namespace

std::string print_using_exact(double value, int before, int after) {
    if (!std::isfinite(value)) return std::string("%") + (std::isnan(value) ? "NAN" : "INF");
    // The shortest decimal text that reads back as the value: 1.0005 stays 1.0005 and so
    // rounds up, as a person reading the timer expects.
    std::string text = double_text(std::fabs(value));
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

std::size_t print_using_into(char* out, std::size_t room, double value, int before, int after) {
    std::uint64_t units = 0;
    bool quick = std::isfinite(value) && before >= 0 && before <= 64 && after >= 0 &&
                 after <= quick_most_decimals && quick_units(std::fabs(value), after, units);
    if (!quick) {
        std::string text = print_using_exact(value, before, after);
        return copy_out(out, room, text.data(), text.size());
    }
    // All the digits at once (a zero before the point at least), then laid out: blanks or
    // "%", sign, whole digits, point, decimals. No division by a power of ten not known here.
    char digits[24];
    char* digits_end = digits + sizeof digits;
    char* first = digits_before(digits_end, units, after + 1);
    auto decimals = static_cast<std::size_t>(after);
    auto whole = static_cast<std::size_t>(digits_end - first) - decimals;
    bool negative = value < 0;
    std::size_t sign_and_whole = whole + (negative ? 1 : 0);
    bool too_wide = sign_and_whole > static_cast<std::size_t>(before);
    std::size_t lead = too_wide ? 1 : static_cast<std::size_t>(before) - sign_and_whole;
    std::size_t length = lead + sign_and_whole + (after > 0 ? decimals + 1 : 0);
    char text[128];
    char* at = length <= room ? out : text;
    char* put = at;
    if (too_wide)
        *put++ = '%';
    else
        put = std::fill_n(put, lead, ' ');
    if (negative) *put++ = '-';
    put = std::copy_n(first, whole, put);
    if (after > 0) {
        *put++ = '.';
        std::copy_n(first + whole, decimals, put);
    }
    return at == out ? length : copy_out(out, room, text, length);
}

std::string print_using(double value, int before, int after) {
    char text[128];
    std::size_t length = print_using_into(text, sizeof text, value, before, after);
    if (length <= sizeof text) return std::string(text, length);
    return print_using_exact(value, before, after);
}

}  // namespace lumo
