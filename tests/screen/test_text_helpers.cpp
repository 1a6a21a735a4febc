// The fixed-width text helpers of the trace lines and the step and card numbers.
#include <gtest/gtest.h>

#include "screen/screen.hpp"

namespace lumo {
namespace {

struct AlignCase {
    std::string text;
    int n;
    std::string right, left;
};

class Align : public ::testing::TestWithParam<AlignCase> {};

// Trimming comes first and takes only the outer blanks: "  a b  " at width 4 becomes "a b", then
// gets one blank in front or behind.
TEST_P(Align, TrimsThenPadsOrCutsToExactlyNCharacters) {
    EXPECT_EQ(right_align(GetParam().text, GetParam().n), GetParam().right);
    EXPECT_EQ(left_align(GetParam().text, GetParam().n), GetParam().left);
}

// Longer than the width of 25 it is tried with, so the side that is cut shows: right_align drops
// the first 5 characters, left_align the last 5.
const std::string thirty = "123456789012345678901234567890";

// A width of zero or less gives an empty string.
INSTANTIATE_TEST_SUITE_P(
    Texts, Align,
    ::testing::Values(AlignCase{" 3.5 ", 5, "  3.5", "3.5  "}, AlignCase{"C/V", 4, " C/V", "C/V "},
                      AlignCase{thirty, 25, thirty.substr(5), thirty.substr(0, 25)},
                      AlignCase{"", 3, "   ", "   "}, AlignCase{"    ", 2, "  ", "  "},
                      AlignCase{"abc", 3, "abc", "abc"}, AlignCase{"  a b  ", 4, " a b", "a b "},
                      AlignCase{"abc", 0, "", ""}, AlignCase{"-12.5", -1, "", ""}));

struct PadCase {
    int v, n;
    std::string text;
};

class ZeroPad : public ::testing::TestWithParam<PadCase> {};

// A number too long for the width loses its leading digits instead of widening the field: 1234 at
// width 3 gives "234".
TEST_P(ZeroPad, GivesTheLastNDigitsWithZerosInFront) {
    EXPECT_EQ(zero_pad(GetParam().v, GetParam().n), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Numbers, ZeroPad,
                         ::testing::Values(PadCase{7, 3, "007"}, PadCase{120, 3, "120"},
                                           PadCase{1234, 3, "234"}, PadCase{0, 3, "000"},
                                           PadCase{999, 3, "999"}, PadCase{5, 1, "5"},
                                           PadCase{32767, 3, "767"}));

}  // namespace
}  // namespace lumo
