// lumo.prn as text: the glyphs, the line ends (also a CR LF split between two reads), the
// blanks kept; the lines for the pictures cut to the tape's width; the format chosen.
#include <gtest/gtest.h>

#include <cstdio>

#include "paper/tape_format.hpp"
#include "paper/tape_text.hpp"

namespace lumo {
namespace {

TEST(TapeText, BytesBecomeTheGlyphsAndLineEndsBecomeLf) {
    // A chunk that ends in CR cannot be settled until the next byte is seen: "1\r" then "\n2\r"
    // must give one LF after the 1, and the empty chunk before the last "\n" must not make the
    // converter forget the second CR.
    const struct {
        const char* what;
        std::vector<std::string> chunks;  // as the reads give them
        std::string utf8;
    } cases[] = {
        {"the machine's symbols", {"A\x04 \x18\x19\x17\xF6\xFB\r\n"}, "A♦ ↑↓↨÷√\n"},
        {"blanks kept", {"   12.50  A\x04\r\n      \r\n"}, "   12.50  A♦\n      \n"},
        {"CR LF split between reads", {"1\r", "\n2\r", "", "\n"}, "1\n2\n"},
        {"a lone CR stays", {"1\r2\r", "3"}, "1\r2\r3"},
        {"a CR at the very end stays", {"1\r"}, "1\r"},
        {"a last line without its end", {"S\r\nV"}, "S\nV"},
        {"LF alone", {"a\nb\n"}, "a\nb\n"},
        {"cp437 letters", {"\x8A\x85\r\n"}, "èà\n"},
    };
    for (const auto& c : cases) {
        // A new converter for each case, since it carries state from one chunk to the next.
        TapeTextConverter convert;
        std::string out;
        for (const std::string& chunk : c.chunks) convert.convert(chunk, out);
        // Needed after the last chunk: a CR at the very end has no byte after it to decide its
        // fate, and must still come out.
        convert.finish(out);
        EXPECT_EQ(out, c.utf8) << c.what;
    }
}

TEST(TapeText, LinesForThePicturesAtTheTapesWidth) {
    const std::string wide(40, 'x');
    // In turn: a short line, one of exactly 28, one of 40, an empty one and one without a line
    // end.
    const std::string bytes = "V\r\n" + std::string(28, '1') + "\r\n" + wide + "\r\n\r\nlast";
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Between writing and reading the same stream C requires a repositioning, and the reader must
    // start at the first byte.
    std::rewind(f);
    TapeLineReader reader(f);
    std::vector<std::string> lines;
    for (std::string line; reader.next(line);) lines.push_back(line);
    std::fclose(f);
    // Of the 40 x's 28 are kept; the other 12 are dropped and do not turn up as a line of their
    // own.
    EXPECT_EQ(lines, (std::vector<std::string>{"V", std::string(28, '1'), std::string(28, 'x'), "",
                                               "last"}));
    EXPECT_EQ(tape_line_utf8("\x04 A\x18"), "♦ A↑");
    // The diamond is the 41st character, past the cut.
    EXPECT_EQ(tape_line_utf8(wide + "\x04"), std::string(28, 'x'));
}

TEST(TapeFormat, FromTheOptionOrTheOutputsName) {
    const struct {
        const char* format;
        const char* output;
        TapeFormat wanted;
        const char* to;
        // When true, wanted and to are only fillers: the loop checks the error and goes on to the
        // next case.
        bool refused;
    } cases[] = {
        {"", "", TapeFormat::text, "", false},
        {"", "-", TapeFormat::text, "", false},
        {"", "giorno.pdf", TapeFormat::pdf, "giorno.pdf", false},
        {"", "GIORNO.PNG", TapeFormat::png, "GIORNO.PNG", false},
        {"", "a/b.svg", TapeFormat::svg, "a/b.svg", false},
        {"", "nastro.txt", TapeFormat::text, "nastro.txt", false},
        {"", "nastro.text", TapeFormat::text, "nastro.text", false},
        {"png", "nastro", TapeFormat::png, "nastro", false},
        {"text", "nastro.pdf", TapeFormat::text, "nastro.pdf", false},  // the option rules
        {"svg", "", TapeFormat::svg, "", false},
        {"", "nastro", TapeFormat::text, "", true},
        {"", "nastro.jpg", TapeFormat::text, "", true},
        {"PDF", "", TapeFormat::text, "", true},
        {"ps", "x.pdf", TapeFormat::text, "", true},
    };
    // An ending counts in either case (GIORNO.PNG), the option only in small letters (PDF is
    // refused). An unknown option is refused even where the name would do, as with ps and x.pdf.
    // The output "-" comes back as an empty name, just like none given.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.output);
        const TapeDestination d = tape_destination(c.format, c.output);
        EXPECT_EQ(!d.error.empty(), c.refused) << d.error;
        if (c.refused) continue;
        EXPECT_EQ(d.format, c.wanted);
        EXPECT_EQ(d.output, c.to);
    }
}

}  // namespace
}  // namespace lumo
