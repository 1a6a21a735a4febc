// mkcards refuses a bad card source with a message naming the file and line, and leaves no
// card behind; a half card always holds its 49 lines.
#include <gtest/gtest.h>

#include "examples_support.hpp"

namespace lumo::examples {
namespace {

using lumo::testing::CaseName;
using lumo::testing::PrintTo;

// The tests here put a small source named in.card in a temporary folder, run the built mkcards
// tool there as a separate process, and judge its exit status, its error text and the file out. A
// tool that has not been built leads to a skip, not a failure.
const std::string mkcards = std::string(LUMO_BIN_DIR) + "/mkcards";

// The message is the text expected right after "in.card:", so it starts with the line number. It
// may stop short of the full wording, because it is looked for as a substring: "2: " pins just the
// line.
struct BadSource {
    std::string name, source, message;
};

class MkCardsRefuses : public ::testing::TestWithParam<BadSource> {};

TEST_P(MkCardsRefuses, NamingTheLineAndWritingNothing) {
    if (!fs::exists(mkcards)) GTEST_SKIP() << mkcards << " is not built";
    const BadSource& c = GetParam();
    test::TempFolder dir("lumo_mkcards");
    test::put_file(dir.path() / "in.card", c.source);
    const auto run = test::run_program({mkcards, "card", "in.card", "out"}, dir.path(), "");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("in.card:" + c.message), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir.path() / "out"));
}

std::string steps(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "A+\n";
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, MkCardsRefuses,
    ::testing::Values(
        BadSource{"NoKind", "AV\n", "1: @full or @half must come before the first step"},
        BadSource{"KindTwice", "@half\n@full\n", "2: the card kind is given twice"},
        BadSource{"UnknownDirective", "@halb\n", "1: unknown directive @halb"},
        BadSource{"LongStep", "@full\n' a comment\nAVXY\n", "3: step 'AVXY' has more than three"},
        BadSource{"BlankInStep", "@full\nA +\n", "2: step 'A +' holds a blank"},
        BadSource{"MarkerAsStep", "@full\n#1\n", "2: a step cannot begin with '#'"},
        BadSource{"NoSuchGlyph", "@full\nA\xE2\x82\xAC\n", "2: "},
        BadSource{"FullCardPast120", "@full\n" + steps(121), "122: more steps than the card"},
        BadSource{"HalfCardPast120", "@half\n" + steps(50), "51: more steps than the card"}),
    CaseName());

TEST(MkCards, HalfCardHoldsFortyNineLines) {
    if (!fs::exists(mkcards)) GTEST_SKIP() << mkcards << " is not built";
    test::TempFolder dir("lumo_mkcards");
    // The source mixes a trailing comment, a CR LF end and an empty line; none of them may show up
    // as a step in the card.
    test::put_file(dir.path() / "in.card", "@half\nBZ   ' step 72\r\nA/Z\n\nW\n");
    const auto run = test::run_program({mkcards, "card", "in.card", "out"}, dir.path(), "");
    ASSERT_EQ(run.status, 0) << run.err;
    // Three steps and 46 empty lines make the 49 lines.
    EXPECT_EQ(test::file_bytes(dir.path() / "out"),
              test::crlf({"BZ", "A/Z", "W"}) + test::crlf(Lines(46, "")));
}

}  // namespace
}  // namespace lumo::examples
