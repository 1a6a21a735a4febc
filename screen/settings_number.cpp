// The whole number at the start of a text, read the way lumo.inf's first line and the card
// number field are read: the digits are rounded as text, so no binary fraction creeps in.
#include <string>

#include "screen/aux_screens.hpp"

namespace lumo {

namespace {

constexpr long saturation = 999999999;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Half to even: .5 exactly goes to the even neighbour, anything above .5 goes up.
bool rounds_up(long whole, const std::string& fraction) {
    if (fraction.empty() || fraction[0] < '5') return false;
    if (fraction[0] > '5') return true;
    if (fraction.find_first_not_of('0', 1) != std::string::npos) return true;
    return whole % 2 != 0;
}

}  // namespace

long whole_number_of(const std::string& text) {
    bool negative = false, sign_allowed = true, in_fraction = false;
    long whole = 0;
    std::string fraction;
    for (char c : text) {
        if (is_blank(c)) continue;
        if (sign_allowed && (c == '-' || c == '+')) {
            negative = c == '-';
        } else if (is_digit(c) && !in_fraction) {
            whole = whole > saturation / 10 ? saturation : whole * 10 + (c - '0');
        } else if (is_digit(c)) {
            fraction += c;
        } else if (c == '.' && !in_fraction) {
            in_fraction = true;
        } else {
            break;
        }
        sign_allowed = false;
    }
    if (whole > saturation) whole = saturation;
    if (rounds_up(whole, fraction) && whole < saturation) ++whole;
    return negative ? -whole : whole;
}

}  // namespace lumo
