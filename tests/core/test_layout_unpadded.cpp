// The short layout that results in A are cut with, and its quicker form for canonical
// results, must be the number layout without its leading blanks, for every setting and for
// the odd texts a register can hold.
#include "core_fixture.hpp"

namespace lumo::testing {
namespace {

using LayoutUnpadded = CoreTest;

TEST_F(LayoutUnpadded, IsTheLayoutWithoutItsLeadingBlanks) {
    const std::vector<std::string> numbers = {"0",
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
                                              "-0.0"};
    for (int setting = 0; setting <= 15; ++setting) {
        m.decimal_setting = setting;
        for (const auto& n : numbers) {
            std::string a = n, b = n;
            std::string padded = number_layout(m, a);
            padded.erase(0, std::min(padded.find_first_not_of(' '), padded.size()));
            EXPECT_EQ(unpadded_number_layout(m, b), padded)
                << "setting " << setting << " '" << n << "'";
            EXPECT_EQ(a, b) << "both leave the argument in display form";
            EXPECT_EQ(cut_to_setting(m, n), padded) << "setting " << setting << " '" << n << "'";
        }
    }
}

}  // namespace
}  // namespace lumo::testing
