// The one reader of a number's text, as a table: what it accepts as a plain number, where it
// finds the canonical form (cut out in place by put_back), and the digits and value the fast
// paths take from it. Every fast path of the library starts from this reading.
#include <gtest/gtest.h>

#include <string>

#include "decimal/number_scan.hpp"

namespace {

using dec_detail::Scan;

struct Plain {
    const char* text;
    bool blanks;  // leading blanks allowed
    bool negative;
    bool canonical;              // the text is its own canonical form
    const char* canonical_form;  // put_back, a zero keeping its minus
    int whole, decimals;
    unsigned long long value;  // of the canonical digits, where there are at most 19
    const char* digits;        // take_digits: the significant digits
    int exponent;              // and the power of ten of the first
};

// clang-format off
const Plain plain[] = {
    // text        blanks neg    canon  form        whole dec value digits exponent
    {"0",          false, false, true,  "0",        0, 0, 0,     "",      0},
    {"-0",         false, true,  true,  "-0",       0, 0, 0,     "",      0},
    {"",           false, false, false, "0",        0, 0, 0,     "",      0},
    {"-",          false, true,  false, "-0",       0, 0, 0,     "",      0},
    {".",          false, false, false, "0",        0, 0, 0,     "",      0},
    {"000",        false, false, false, "0",        0, 0, 0,     "",      0},
    {"-0.000",     false, true,  false, "-0",       0, 0, 0,     "",      0},
    {"7",          false, false, true,  "7",        1, 0, 7,     "7",     0},
    {"500",        false, false, true,  "500",      3, 0, 500,   "5",     2},
    {"500.",       false, false, false, "500",      3, 0, 500,   "5",     2},
    {"-007.500",   false, true,  false, "-7.5",     1, 1, 75,    "75",    0},
    {".25",        false, false, true,  ".25",      0, 2, 25,    "25",   -1},
    {"0.50",       false, false, false, ".5",       0, 1, 5,     "5",    -1},
    {"-.05",       false, true,  true,  "-.05",     0, 2, 5,     "5",    -2},
    {"12345.00",   false, false, false, "12345",    5, 0, 12345, "12345", 4},
    {"100.001",    false, false, true,  "100.001",  3, 3, 100001, "100001", 2},
    // The blank of a keyed number, where the caller allows blanks.
    {" 1",         true,  false, false, "1",        1, 0, 1,     "1",     0},
    {"  -0.50",    true,  true,  false, "-.5",      0, 1, 5,     "5",    -1},
    // Long texts, read eight characters at a time: a point inside the first word, the longest
    // exact value, long runs of zeros.
    {"261.563540438310573910349880", false, false, false, "261.56354043831057391034988",
     3, 23, 0, "26156354043831057391034988", 2},
    {"9999999999999999999", false, false, true, "9999999999999999999",
     19, 0, 9999999999999999999ull, "9999999999999999999", 18},
    {"-.0000000000000000001", false, true, true, "-.0000000000000000001",
     0, 19, 1, "1", -19},
    {"0000000000000000000012.5000000000000000000", false, false, false, "12.5",
     2, 1, 125, "125", 1},
};

struct NotPlain {
    const char* text;
    bool blanks;
};

// A second point or sign, blanks where none are allowed or inside, letters, exponents; a
// non-digit deep inside a long text or right after a first word of digits.
const NotPlain not_plain[] = {
    {" 1", false}, {"1.2.3", false}, {"--5", false}, {"5-", false}, {"1 ", true},
    {"- 5", true}, {"+5", false}, {"1e5", false}, {"error! ", false},
    {"12345678901234567890123456789x0", false}, {"1234567890123456.:", false},
    {"12345678.9012345678x", false},
};
// clang-format on

TEST(DecimalScan, ReadsEveryPlainFormOfTheTable) {
    for (const Plain& row : plain) {
        std::string text = row.text;
        SCOPED_TRACE("'" + text + "'" + (row.blanks ? " with blanks" : ""));
        Scan x;
        ASSERT_TRUE(dec_detail::scan_number(text, row.blanks, x));
        EXPECT_EQ(x.negative, row.negative);
        EXPECT_EQ(x.canonical, row.canonical);
        EXPECT_EQ(x.whole, row.whole);
        EXPECT_EQ(x.decimals, row.decimals);
        EXPECT_EQ(dec_detail::is_zero(x), row.whole + row.decimals == 0);
        if (dec_detail::digit_count(x) <= dec_detail::max_value_digits) {
            EXPECT_EQ(dec_detail::value_of(text, x), row.value);
        }
        dec_detail::Digits d;
        dec_detail::take_digits(text, x, d);
        EXPECT_EQ(std::string(d.d, static_cast<std::size_t>(d.n)), row.digits);
        EXPECT_EQ(d.e, row.exponent);
        std::string cut = text;
        dec_detail::put_back(cut, x, true);
        EXPECT_EQ(cut, row.canonical_form);
        // A zero without its minus, as a sum gives it back.
        std::string unsigned_zero = text;
        dec_detail::put_back(unsigned_zero, x, false);
        if (dec_detail::is_zero(x)) {
            EXPECT_EQ(unsigned_zero, "0");
        }
    }
}

TEST(DecimalScan, RefusesEveryOtherText) {
    for (const NotPlain& row : not_plain) {
        Scan x;
        EXPECT_FALSE(dec_detail::scan_number(row.text, row.blanks, x)) << "'" << row.text << "'";
    }
    // A null character inside ends the loops early, as the end of the text does.
    Scan x;
    EXPECT_FALSE(dec_detail::scan_number(std::string("12\0"
                                                     "3",
                                                     4),
                                         false, x));
    EXPECT_FALSE(dec_detail::scan_number(std::string("1234567890123456\0"
                                                     "7",
                                                     18),
                                         false, x));
}

}  // namespace
