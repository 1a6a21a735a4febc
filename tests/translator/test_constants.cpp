// Program constants: digit steps least significant first, "D" or "E" ending, the point
// after a digit, the value text, and the constants found wrong.
#include <gtest/gtest.h>

#include "translator/constants.hpp"

namespace lumo {
namespace {

using Lines = std::vector<std::string>;
const std::string K = "A/\x18";  // the constant start

struct ConstantCase {
    Lines listing, converted;
};

TEST(ConvertConstants, RewritesEveryLineOfAConstant) {
    const ConstantCase cases[] = {
        {{K, "R+", "R/\x19", "D\x18"}, {":", ":", ":", ":M# = 21.4"}},
        {{K, "E/-"}, {":", ":M# =-5"}},
        {{K, "DS"}, {":", ":M# = 0"}},
        {{K, "R+", "D/\x18"}, {":", ":", ":M# = 2.4"}},
        {{K, "R+", "R-", "R/S", "DS"}, {":", ":", ":", ":", ":M# = .54"}},
        {{K, "F\x04", "F/\x17", "E*"}, {":", ":", ":", ":M# =-93.8"}},
        {{K, "R*", "R*", "R*", "R*", "R*", "R*", "R*", "R*", "R*", "R*", "D*"},
         {":", ":", ":", ":", ":", ":", ":", ":", ":", ":", ":", ":M# = 99999999999"}},
        {{K, "R\xF6", "Rx", "R-", "R+", "R\x17", "R\x18", "R\x19", "DS"},
         {":", ":", ":", ":", ":", ":", ":", ":", ":M# = 1234567"}},
        // Steps around a constant are left for the table; characters after the third are
        // not looked at; a line with a blank in front starts no constant.
        {{"AV", K, "D/+z", "S"}, {"AV", ":", ":M# = 4", "S"}},
        {{" " + K, "D+"}, {" " + K, "D+"}},
        {{K, "R+", "D\x18", K, "E\x19"}, {":", ":", ":M# = 24", ":", ":M# =-1"}},
        {{"S", "V"}, {"S", "V"}},
    };
    for (const auto& c : cases) {
        Lines listing = c.listing;
        DigitSlots slots;
        EXPECT_TRUE(convert_constants(listing, slots));
        EXPECT_EQ(listing, c.converted) << c.converted.back();
    }
}

TEST(ConvertConstants, WrongConstantsAreFound) {
    const Lines cases[] = {
        {K},              // no digit step at all
        {K, "R+", "R-"},  // no ending step
        {K, "RV", "D+"},  // V is no digit symbol
        {K, "R", "D+"},   // a step without a symbol
        {K, "R+", "R+", "R+", "R+", "R+", "R+", "R+", "R+", "R+", "R+", "R+", "D+"},  // 12
        {"S", K, "R+"},
    };
    for (const auto& listing : cases) {
        Lines copy = listing;
        DigitSlots slots;
        EXPECT_FALSE(convert_constants(copy, slots)) << copy.size() << " lines";
    }
}

TEST(BasicValueText, AsTheDialectWritesADouble) {
    const std::pair<double, std::string> cases[] = {
        {21.4, " 21.4"},
        {-5, "-5"},
        {0.25, " .25"},
        {-0.25, "-.25"},
        {0, " 0"},
        {-0.0, " 0"},
        {100, " 100"},
        {99999999999, " 99999999999"},
        {0.0000001, " .0000001"},  // positional, never an exponent form
        {2.4, " 2.4"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(basic_value_text(value), text) << value;
}

TEST(ReadNumberText, DigitsAndTheFirstPoint) {
    const std::pair<std::string, double> cases[] = {
        {"21.4", 21.4}, {"5.", 5}, {"", 0}, {".", 0}, {"1.2.3", 1.2}, {".25", 0.25}, {"007", 7},
    };
    for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(read_number_text(text), value);
}

TEST(DigitOfSymbol, TheTenDigitSymbols) {
    const std::string symbols = "S\x19\x18\x17+-x\xF6\x04*";
    for (std::size_t d = 0; d < symbols.size(); ++d)
        EXPECT_EQ(digit_of_symbol(symbols[d]), static_cast<int>(d));
    for (char c : std::string_view("VWYZRAD/\xFB.0\0", 12))
        EXPECT_EQ(digit_of_symbol(c), -1) << static_cast<int>(c);
}

}  // namespace
}  // namespace lumo
