// The bracketed-paste reader: the text between ESC [200~ and ESC [201~ is one paste (UTF-8,
// line ends as the terminal sent them), every other code passes on in order, a mark begun
// and not finished included; a paste whose end never comes is taken after the wait; memory
// stays bounded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.hpp"
#include "terminal/terminal_paste.hpp"

namespace lumo {
namespace {

constexpr int wait_ms = 100;

// Codes that reach the reader at one time, then wget_wch's ERR.
struct Piece {
    long at_ms;
    std::u32string codes;
};

// What came out, as one line: a code passed on as its character (#n for a control, fk<n>
// for a function key), a paste as [its text] with CR as "|".
std::string read(PasteReader& reader, const std::vector<Piece>& pieces,
                 const std::vector<TerminalCode>& extra = {}) {
    std::string line;
    auto add = [&](const PasteCodes& codes) {
        if (auto text = reader.take_paste()) {
            for (char& ch : *text)
                if (ch == '\r') ch = '|';
            line += "[" + *text + "] ";
        }
        for (TerminalCode c : codes) {
            if (c.function_key)
                line += "fk" + std::to_string(c.code) + " ";
            else if (c.code < 0x20)
                line += "#" + std::to_string(c.code) + " ";
            else
                append_utf8(line, static_cast<char32_t>(c.code)), line += " ";
        }
    };
    for (const Piece& p : pieces) {
        for (char32_t c : p.codes) add(reader.feed({false, static_cast<int>(c)}, p.at_ms));
        add(reader.idle(p.at_ms));
    }
    for (TerminalCode c : extra) add(reader.feed(c, 0));
    if (!line.empty()) line.pop_back();
    return line;
}

const std::u32string start = U"\x1b[200~", end = U"\x1b[201~";

TEST(PasteReader, PastesAndCodes) {
    const struct {
        const char* what;
        std::vector<Piece> pieces;
        const char* out;
    } cases[] = {
        {"a listing", {{0, start + U"AV\r+\rA♦\r" + end}}, "[AV|+|A♦|]"},
        {"keys around it", {{0, U"1" + start + U"2" + end + U"3"}}, "1 [2] 3"},
        {"the marks across reads", {{0, U"\x1b[20"}, {5, U"0~x\x1b["}, {9, U"201~"}}, "[x]"},
        {"a start mark begun and not finished", {{0, U"\x1b[20"}, {wait_ms, U"1"}}, "#27 [ 2 0 1"},
        {"an ESC alone is the Esc key", {{0, U"\x1b"}}, "#27"},
        {"a mouse report passes on whole", {{0, U"\x1b[<0;1;1M"}}, "#27 [ < 0 ; 1 ; 1 M"},
        {"the Insert key's sequence", {{0, U"\x1b[2~"}}, "#27 [ 2 ~"},
        {"a start mark that turns into another", {{0, U"\x1b[200x"}}, "#27 [ 2 0 0 x"},
        {"an ESC in the text that is no end mark",
         {{0, start + U"a\x1b[20x" + end}},
         "[a\x1b[20x]"},
        {"an end mark begun at the text's end", {{0, start + U"a\x1b[201"}, {50, U"~"}}, "[a]"},
        {"an empty paste", {{0, start + end}}, "[]"},
        {"two pastes", {{0, start + U"1" + end + start + U"2" + end}}, "[1] [2]"},
        {"no end mark: taken after the wait", {{0, start + U"S\r"}, {wait_ms, U"7"}}, "[S|] 7"},
        {"no end mark, nothing more: taken at idle",
         {{0, start + U"S"}, {wait_ms + 1, U""}},
         "[S]"},
    };
    for (const auto& c : cases) {
        PasteReader reader(wait_ms);
        EXPECT_EQ(read(reader, c.pieces), c.out) << c.what;
    }
}

TEST(PasteReader, AFunctionKeyIsNoPartOfAPasteButEndsNoMark) {
    PasteReader reader(wait_ms);
    std::vector<Piece> begin = {{0, start + U"a"}};
    std::string line = read(reader, begin, {{true, 260}, {false, 'b'}});
    EXPECT_EQ(line, "");  // still in the paste
    EXPECT_EQ(read(reader, {{1, U"\x1b[201~"}}), "[ab]");
    // Outside a paste it passes on.
    EXPECT_EQ(read(reader, {}, {{true, 260}}), "fk260");
}

TEST(PasteReader, AHugePasteKeepsItsStartOnly) {
    PasteReader reader(wait_ms);
    for (char32_t c : start) reader.feed({false, static_cast<int>(c)}, 0);
    for (std::size_t i = 0; i < 3 * max_paste_bytes; ++i) reader.feed({false, 'A' + int(i % 3)}, 0);
    for (char32_t c : end) reader.feed({false, static_cast<int>(c)}, 0);
    auto text = reader.take_paste();
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->size(), max_paste_bytes);
    EXPECT_EQ(text->substr(0, 6), "ABCABC");
}

}  // namespace
}  // namespace lumo
