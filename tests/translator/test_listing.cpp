// Listing lines as they are prepared for lookup, the output name, and the two line ends.
#include <gtest/gtest.h>

#include "translator/listing.hpp"
#include "translator/text_files.hpp"

namespace lumo {
namespace {

struct PrepareCase {
    std::string line, prepared;
};

TEST(PrepareListingLine, CommentsTrailingBlanksAndMarkerLines) {
    const PrepareCase cases[] = {
        {"A+ 'somma", "A+"},              // comment after the step, blank before it goes too
        {"A+'somma", "A+"},               // comment right after the step
        {"'commento", "'commento"},       // a line that begins with the quote stays whole
        {"'a' b  ", "'a' b"},             // ... even with a second quote in it
        {"A+ 'a' b", "A+"},               // the first quote after the first character cuts
        {"B\x18   ", "B\x18"},            // trailing blanks removed
        {"  A+", "  A+"},                 // leading blanks kept
        {"  A+  ", "  A+"},               //
        {"#1", "REM #1"},                 // a card's marker line
        {"# x 'y  ", "REM # x 'y  "},     // a "#" line is otherwise left unchanged
        {"", ""},                         //
        {"   ", ""},                      // blanks only
        {":M# = 3 'tre", ":M# = 3"},      // a line of the user's own that begins with ":"
        {"A/\x18 ' costante", "A/\x18"},  //
    };
    for (const auto& c : cases)
        EXPECT_EQ(prepare_listing_line(c.line), c.prepared) << "line [" << c.line << "]";
}

TEST(OutputName, CutAtTheFirstPointUnlessItIsTheFirstCharacter) {
    const std::pair<std::string, std::string> cases[] = {
        {"PROVA.LST", "PROVA.BAS"},
        {"PROVA", "PROVA.BAS"},
        {"SUB.DIR\\PROVA.LST", "SUB.BAS"},
        {"sub.dir/prova.lst", "sub.BAS"},
        {".\\PROVA.LST", ".\\PROVA.LST.BAS"},
        {"./prova", "./prova.BAS"},
        {"A.B.C", "A.BAS"},
        {"PROVA.", "PROVA.BAS"},
    };
    for (const auto& [typed, expected] : cases) EXPECT_EQ(output_name(typed), expected) << typed;
}

TEST(SplitTextLines, EitherLineEndAndALastLineWithoutOne) {
    using Lines = std::vector<std::string>;
    const std::pair<std::string, Lines> cases[] = {
        {"", {}},
        {"A+\r\nS\r\n", {"A+", "S"}},
        {"A+\nS\n", {"A+", "S"}},
        {"A+\r\nS", {"A+", "S"}},  // no line end after the last line
        {"A+\nS\r\n", {"A+", "S"}},
        {"\r\n\r\n", {"", ""}},  // empty lines count
        {"\n", {""}},
        {"a\rb\n", {"a\rb"}},  // a lone CR is no line end
    };
    for (const auto& [bytes, lines] : cases) EXPECT_EQ(split_text_lines(bytes), lines);
}

}  // namespace
}  // namespace lumo
