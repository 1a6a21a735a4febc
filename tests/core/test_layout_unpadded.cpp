// The short layout that results in A are cut with must be the number layout without its
// leading blanks, for every setting and for the odd texts a register can hold.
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
                                              "0.000000000000000001"};
    for (int setting = 0; setting <= 15; ++setting) {
        m.decimal_setting = setting;
        for (const auto& n : numbers) {
            std::string a = n, b = n;
            std::string padded = number_layout(m, a);
            padded.erase(0, std::min(padded.find_first_not_of(' '), padded.size()));
            EXPECT_EQ(unpadded_number_layout(m, b), padded)
                << "setting " << setting << " '" << n << "'";
            EXPECT_EQ(a, b) << "both leave the argument in display form";
        }
    }
}

}  // namespace
}  // namespace lumo::testing
