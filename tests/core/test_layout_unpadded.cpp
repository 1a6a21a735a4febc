// The number layout at every setting against its rule, and the short layout that results in
// A are cut with, and its quicker form for canonical results, which must be the number layout
// without its leading blanks, for every setting and for the odd texts a register can hold.
#include "core_fixture.hpp"
#include "decimal/decimal.hpp"

namespace lumo::testing {
namespace {

using LayoutUnpadded = CoreTest;

// The layout as its rule states it, in plain text operations: the display form split at its
// point, the integer part right-aligned in 23 - d positions (24 at setting 0), the fraction
// cut or filled with zeros to d places; "%" when the integer part does not fit.
std::string layout_by_the_rule(std::string number, int d) {
    // Works on the function's own copy. The display form supplies the zero before a bare point, so
    // "-.5" is split as "-0" and "5".
    dec_format(number);
    std::size_t point = number.find('.');
    std::string whole = number.substr(0, point);
    // The test for npos is needed: npos + 1 wraps to 0, and a number without a point would be
    // taken whole as its own fraction.
    std::string fraction = point == std::string::npos ? "" : number.substr(point + 1);
    // The full width is 24 at every setting: at setting 2 there are 21 positions, the point and 2
    // places. Setting 0 has no point, so its position goes to the integer part.
    std::size_t positions = d > 0 ? static_cast<std::size_t>(23 - d) : 24;
    // The sign takes a position too: at setting 15 there are 8, so "12345678" fits and "-12345678"
    // does not. Returning here also keeps the unsigned subtraction below from wrapping.
    if (whole.size() > positions) return "%";
    std::string out = std::string(positions - whole.size(), ' ') + whole;
    if (d > 0) {
        // resize does both jobs: "14159" is cut to "14" at setting 2, without rounding, and an
        // empty fraction grows to "00".
        fraction.resize(static_cast<std::size_t>(d), '0');
        out += "." + fraction;
    }
    return out;
}

// Declared ahead because both tests use the list, which is defined at the end of the file.
const std::vector<std::string>& odd_numbers();

// The written-out examples come first and do not depend on layout_by_the_rule, so an error shared
// by that function and the machine can still show. The second part then compares the two for each
// odd number at each setting from 0 to 15.
TEST_F(LayoutUnpadded, FollowsItsRuleAtEverySetting) {
    struct Example {
        const char* number;
        int setting;
        const char* layout;
    };
    const Example examples[] = {
        {"3.14159", 2, "                    3.14"},
        {"-.5", 2, "                   -0.50"},
        {"7", 2, "                    7.00"},
        {"3.9", 0, "                       3"},
        {"123456789012345678901234", 0, "123456789012345678901234"},
        {"1234567890123456789012345", 0, "%"},
        {"-.123456789012345678", 15, "      -0.123456789012345"},
        {"12345678", 15, "12345678.000000000000000"},
        {"123456789", 15, "%"},
    };
    for (const Example& e : examples) {
        set_setting(e.setting);
        std::string n = e.number;
        EXPECT_EQ(number_layout(m, n), e.layout) << e.number << " at setting " << e.setting;
    }
    for (int setting = 0; setting <= 15; ++setting) {
        set_setting(setting);
        for (const auto& n : odd_numbers()) {
            // number_layout changes its argument, so it gets a copy, and the rule starts from the
            // untouched text.
            std::string a = n;
            EXPECT_EQ(number_layout(m, a), layout_by_the_rule(n, setting))
                << "setting " << setting << " '" << n << "'";
        }
    }
}

// Three ways to one result: the padded layout stripped here, the unpadded layout, and
// cut_to_setting.
TEST_F(LayoutUnpadded, IsTheLayoutWithoutItsLeadingBlanks) {
    for (int setting = 0; setting <= 15; ++setting) {
        set_setting(setting);
        for (const auto& n : odd_numbers()) {
            std::string a = n, b = n;
            std::string padded = number_layout(m, a);
            // If the text had nothing but blanks, find_first_not_of would give npos, which
            // std::min turns into the length, so all of it goes. A "%" has no leading blanks and
            // stays as it is.
            padded.erase(0, std::min(padded.find_first_not_of(' '), padded.size()));
            EXPECT_EQ(unpadded_number_layout(m, b), padded)
                << "setting " << setting << " '" << n << "'";
            EXPECT_EQ(a, b) << "both leave the argument in display form";
            // This gets the raw text, not the display form left in a, so texts such as "00.5",
            // "1..5" or the empty one must come out right here too.
            EXPECT_EQ(cut_to_setting(m, n), padded) << "setting " << setting << " '" << n << "'";
        }
    }
}

// The list is built at the first call and lives to the end of the program, so the returned
// reference stays valid. It mixes odd forms (empty, a lone sign or point, two points, negative
// zeros, an error text) with lengths around the limits: at setting 15, "99999999.999999999999999"
// just fits its 8 positions and "100000000" is one digit too long.
const std::vector<std::string>& odd_numbers() {
    static const std::vector<std::string> numbers = {"0",
                                                     "-0",
                                                     " 12",
                                                     "3.14159",
                                                     "-.5",
                                                     ".25",
                                                     "7",
                                                     "-7.",
                                                     "",
                                                     "error! ",
                                                     "1234567890123456789012",
                                                     "99999999.999999999999999",
                                                     "100000000",
                                                     "-12345678.5",
                                                     "0.000000000000000001",
                                                     "1.5",
                                                     "-123.456",
                                                     ".000001",
                                                     "-.000000000000000009",
                                                     "12345678901234567890123",
                                                     "-1234567890123456789012",
                                                     "5.",
                                                     "-0.5",
                                                     "00.5",
                                                     "1.50",
                                                     "1..5",
                                                     "-",
                                                     ".",
                                                     ".0",
                                                     "-.0",
                                                     "-0.0",
                                                     "12345.00",
                                                     "-0.50",
                                                     "123456789012345.123456789",
                                                     "-12345678901234567890.1"};
    return numbers;
}

}  // namespace
}  // namespace lumo::testing
