// Code page 437 bytes and the glyphs a person reads.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "platform/cp437.hpp"

namespace lumo {
namespace {

// Checks the conversion between code page 437 bytes and Unicode in both directions. Single bytes
// are compared with known glyphs, then bytes 1 to 255 are sent to their code point and back. Whole
// strings follow, including text that must be refused, and last the decoder that steps through
// UTF-8 one character at a time.
struct GlyphCase {
    std::uint8_t byte;
    const char* utf8;
};

const GlyphCase glyph_cases[] = {
    {0, " "},        {1, "\u263A"},   {4, "\u2666"},   {23, "\u21A8"},  {24, "\u2191"},
    {25, "\u2193"},  {26, "\u2192"},  {27, "\u2190"},  {31, "\u25BC"},  {32, " "},
    {'A', "A"},      {127, "\u2302"}, {156, "\u00A3"}, {179, "\u2502"}, {192, "\u2514"},
    {196, "\u2500"}, {205, "\u2550"}, {217, "\u2518"}, {219, "\u2588"}, {220, "\u2584"},
    {222, "\u2590"}, {223, "\u2580"}, {244, "\u2320"}, {245, "\u2321"}, {246, "\u00F7"},
    {251, "\u221A"}, {255, "\u00A0"},
};

TEST(Cp437, GlyphOfEachByte) {
    for (const auto& c : glyph_cases) {
        // The cast prints a number; a uint8_t would be printed as a character.
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(cp437_glyph(c.byte), c.utf8);
        EXPECT_EQ(cp437_to_utf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
    }
}

TEST(Cp437, EveryByteButZeroComesBackFromItsGlyph) {
    std::set<char32_t> seen;
    // Byte 0 is left out because it is shown as a blank, like byte 32, so its glyph cannot lead
    // back to it.
    for (int b = 1; b < 256; ++b) {
        SCOPED_TRACE(b);
        char32_t cp = cp437_code_point(static_cast<std::uint8_t>(b));
        // Unique glyphs are what make the way back possible: insert reports false for a code point
        // already seen.
        EXPECT_TRUE(seen.insert(cp).second) << "two bytes share a glyph";
        auto back = cp437_from_code_point(cp);
        // An assertion that stops the test, because reading an empty optional below would be
        // undefined.
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, b);
    }
}

struct TextCase {
    const char* name;
    const char* utf8;
    const char* cp437;  // nullptr: refused
};

const TextCase text_cases[] = {
    {"ascii", "Timer 12.5", "Timer 12.5"},
    {"diamond and arrows", "\u2666\u2191\u2193\u21A8", "\x04\x18\x19\x17"},
    {"divide, root, pound", "\u00F7\u221A\u00A3", "\xF6\xFB\x9C"},
    {"box drawing", "\u2554\u2550\u2557", "\xC9\xCD\xBB"},
    {"character with no byte", "\u20AC", nullptr},
    {"malformed UTF-8", "\xC3", nullptr},
    {"stray continuation byte", "a\x80", nullptr},
};

TEST(Cp437, Utf8TextToBytes) {
    for (const auto& c : text_cases) {
        SCOPED_TRACE(c.name);
        if (c.cp437 == nullptr) {
            // Text that does not fit is refused whole, with no substitute character.
            EXPECT_THROW(utf8_to_cp437(c.utf8), std::invalid_argument);
        } else {
            EXPECT_EQ(utf8_to_cp437(c.utf8), c.cp437);
            EXPECT_EQ(cp437_to_utf8(c.cp437), c.utf8);
        }
    }
}

TEST(Cp437, DecodeAdvancesOverOneCharacter) {
    // One character of each UTF-8 length, 1 to 4 bytes, so pos goes through 1, 3, 6 and 10.
    std::string text = "a\u00F7\u2666\U0001F600";
    std::size_t pos = 0;
    std::vector<char32_t> got;
    while (auto cp = decode_utf8(text, pos)) got.push_back(*cp);
    EXPECT_EQ(got, (std::vector<char32_t>{U'a', 0xF7, 0x2666, 0x1F600}));
    // Shows that the loop ended because the text ran out and not at a character it could not
    // decode.
    EXPECT_EQ(pos, text.size());
}

}  // namespace
}  // namespace lumo
