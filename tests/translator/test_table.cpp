// Key matching in the translation table: columns 1 to 7, trailing blanks, case, the first
// of two equal keys, empty lines.
#include <gtest/gtest.h>

#include "translator/table.hpp"

namespace lumo {
namespace {

TEST(TableLine, KeyIsSevenColumnsWithoutTrailingBlanks) {
    const struct {
        std::string line, key, replacement;
    } cases[] = {
        {"A+     K# = 2: GOSUB SOMMA", "A+", "K# = 2: GOSUB SOMMA"},
        {"A+", "A+", ""},
        {"A+     ", "A+", ""},
        {"ABCDEFGHIJ", "ABCDEFG", "HIJ"},  // the key ends at column 7 whatever follows
        {" A+    X", " A+", "X"},          // leading blanks belong to the key
        {"A +    X", "A +", "X"},
        {"       X", "", "X"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table_key(c.line), c.key) << c.line;
        EXPECT_EQ(table_replacement(c.line), c.replacement) << c.line;
    }
}

TEST(FindTableLine, ExactMatchFirstLineWins) {
    const std::vector<std::string> table = {
        "A+     first",   //
        "a+     lower",   //
        "A+     second",  // a second line with the same key is never used
        "B/\x18    half", "       blank key", "ABCDEFGlong key",
    };
    const struct {
        std::string listing;
        const char* replacement;  // nullptr: no line matches
    } cases[] = {
        {"A+", "first"},         {"a+", "lower"},       {"B/\x18", "half"}, {"", "blank key"},
        {"ABCDEFG", "long key"}, {"ABCDEFGH", nullptr},  // eight characters can match no key
        {" A+", nullptr},                                // blanks in front are part of the line
        {"A+ ", nullptr},                                // (prepared lines carry none at the end)
        {"B+", nullptr},         {"b/\x18", nullptr},
    };
    for (const auto& c : cases) {
        const std::string* found = find_table_line(table, c.listing);
        if (!c.replacement) {
            EXPECT_EQ(found, nullptr) << "[" << c.listing << "]";
        } else {
            ASSERT_NE(found, nullptr) << "[" << c.listing << "]";
            EXPECT_EQ(table_replacement(*found), c.replacement);
        }
    }
}

TEST(FindTableLine, EmptyLineMatchesAnEmptyTableLine) {
    EXPECT_NE(find_table_line({"A+     x", ""}, ""), nullptr);
    EXPECT_EQ(find_table_line({"A+     x"}, ""), nullptr);
}

}  // namespace
}  // namespace lumo
