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

// UTF-8 listing lines become the cp437 bytes of their characters; a card's bytes, and any
// line that is no UTF-8 or has a character without a byte, stay as read.
TEST(ListingLineBytes, UtfEightTextBecomesTheBytesOfItsCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"A/\xE2\x86\x91", "A/\x18"},                            // A/ up
        {"R/\xE2\x86\x93", "R/\x19"},                            // R/ down
        {"B\xE2\x86\xA8", "B\x17"},                              // B up-down
        {"M\xE2\x99\xA6", "M\x04"},                              // M diamond
        {"A\xC3\xB7", "A\xF6"},                                  // A divide
        {"C\xE2\x88\x9A", "C\xFB"},                              // C root
        {"A+ 'caff\xC3\xA8", "A+ 'caff\x8A"},                    // a comment in UTF-8
        {"A\xC3\xB7 '\xE2\x82\xAC", "A\xC3\xB7 '\xE2\x82\xAC"},  // the euro has no byte
        // A card's bytes: divide and root are no UTF-8, the control bytes are ASCII.
        {"A\xF6", "A\xF6"},
        {"\xFB", "\xFB"},
        {"E/\xF6", "E/\xF6"},
        {"M\x04", "M\x04"},
        {"A/\x18", "A/\x18"},
        {"A+ 'caff\x8A", "A+ 'caff\x8A"},
        {"A+\t'x\x7F", "A+\t'x\x7F"},
        // Malformed or overlong UTF-8 stays too.
        {"\xE2\x86", "\xE2\x86"},
        {"A\xC0\x84", "A\xC0\x84"},        // an overlong form of byte 4
        {"\xED\xA0\x80", "\xED\xA0\x80"},  // a surrogate
        {"\xE0\xA3", "\xE0\xA3"},          // two cp437 letters (alpha, u acute)
        {"", ""},
    };
    for (const auto& [line, bytes] : cases) EXPECT_EQ(listing_line_bytes(line), bytes) << line;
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

}  // namespace
}  // namespace lumo
