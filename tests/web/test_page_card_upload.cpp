// A file uploaded as a card: a card of either program and one saved as UTF-8 by an editor are
// taken; junk, an empty file and lines that are no steps or register values are refused with
// the line that says why.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "web/page_card_upload.hpp"

namespace lumo {
namespace {

struct UploadCase {
    const char* name;
    std::string file;
    CardRefusal refusal;
    int line = 0;
    std::string taken = "";  // the card's bytes when taken, if not the file's own
};

const std::string native_card =
    "AV\r\nB\x18\r\nC\xF6\r\nA\x04\r\nV\r\n#0\r\n0\r\n-12.5\r\n.25\r\n0\r\n0\r\n0\r\n";

const UploadCase cases[] = {
    {"a card of the programs, byte for byte", native_card, CardRefusal::none},
    {"a card saved as UTF-8", "AV\nB↑\nC÷\nA♦\nV\n#0\n0\n-12.5\n", CardRefusal::none, 0,
     "AV\nB\x18\nC\xF6\nA\x04\nV\n#0\n0\n-12.5\n"},
    {"the mark some editors put first",
     "\xEF\xBB\xBF"
     "AV\r\n#0\r\n",
     CardRefusal::none, 0, "AV\r\n#0\r\n"},
    {"a half card: steps only, gaps as empty lines", "A/\x18\r\n\r\nR+\r\nD\x18\r\n",
     CardRefusal::none},
    {"registers parted by commas", "AV\n#0\n1,2,3\n4,5\n6\n", CardRefusal::none},
    {"a last line without its end", "AV\n#1\n7", CardRefusal::none},
    {"an empty file", "", CardRefusal::empty},
    {"only line ends", "\r\n\r\n\n", CardRefusal::empty},
    {"binary bytes", std::string("AV\r\n\0\x01\x02\x03", 8), CardRefusal::binary},
    {"a line of prose", "AV\nThis is my program\n", CardRefusal::step, 2},
    {"a step of four keys", "AV\nA/\x18+\n", CardRefusal::step, 2},
    {"a step with a blank", "A V\n", CardRefusal::step, 1},
    {"a switch key is no step", "AV\nO\n", CardRefusal::step, 2},
    {"a glyph with no key", "AV\nA€\n", CardRefusal::step, 2},
    {"a register value that is no number", "AV\n#0\n0\nabc\n", CardRefusal::value, 4},
    {"two points", "AV\n#0\n1.2.3\n", CardRefusal::value, 3},
    {"a minus alone", "AV\n#0\n-\n", CardRefusal::value, 3},
    {"an empty value counts", "AV\n#0\n1,2,3\n4,5\n,\n", CardRefusal::too_many, 5},
    {"more values than registers", "AV\n#0\n1\n2\n3\n4\n5\n6\n7\n", CardRefusal::too_many, 9},
    {"empty lines after the registers are no harm", "AV\n#0\n1\n2\n3\n4\n5\n6\n\n\n",
     CardRefusal::none},
};

TEST(PageCardUpload, EachFileTakenOrRefusedWithItsLine) {
    for (const UploadCase& c : cases) {
        SCOPED_TRACE(c.name);
        UploadedCard card = take_uploaded_card(c.file);
        EXPECT_EQ(card.refusal, c.refusal);
        if (c.refusal == CardRefusal::none) {
            std::string expected = c.taken.empty() ? c.file : c.taken;
            EXPECT_EQ(card.bytes, expected);
        } else {
            EXPECT_TRUE(card.bytes.empty());
            if (c.line) {
                EXPECT_EQ(card.line, c.line);
            }
        }
    }
}

TEST(PageCardUpload, TheRefusedLineIsShownAsUtf8AndCut) {
    UploadedCard card = take_uploaded_card("A\xF6VV\n");
    EXPECT_EQ(card.refusal, CardRefusal::step);
    EXPECT_EQ(card.text, "A÷VV");
    card = take_uploaded_card(std::string(100, 'Q'));
    EXPECT_EQ(card.text, std::string(24, 'Q'));
}

// After 120 steps the next line is the marker, whatever it holds.
TEST(PageCardUpload, AFullProgramPartEndsAtItsHundredAndTwentiethStep) {
    std::string file;
    for (int i = 0; i < 120; ++i) file += "S\r\n";
    EXPECT_EQ(take_uploaded_card(file + "whatever\r\n5\r\n").refusal, CardRefusal::none);
    EXPECT_EQ(take_uploaded_card(file + "#0\r\nx\r\n").refusal, CardRefusal::value);
}

// Every card the machine ships is a card, taken byte for byte.
TEST(PageCardUpload, EveryShippedCardIsTaken) {
    std::ifstream list(LUMO_TEMPLATE_LIST);
    int cards = 0;
    for (std::string line; std::getline(list, line);) {
        if (line.rfind("schede/lumocard.", 0) != 0) continue;
        std::ifstream in(line.substr(line.find('\t') + 1), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        SCOPED_TRACE(line);
        UploadedCard card = take_uploaded_card(bytes.str());
        EXPECT_EQ(card.refusal, CardRefusal::none) << card.line << ": " << card.text;
        EXPECT_EQ(card.bytes, bytes.str());
        ++cards;
    }
    EXPECT_GT(cards, 0);
}

}  // namespace
}  // namespace lumo
