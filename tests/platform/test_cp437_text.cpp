// Text files in code page 437 shown as UTF-8 and taken back: what the editor copies and the
// page's editor hand over.
#include <gtest/gtest.h>

#include "platform/cp437.hpp"

namespace lumo {
namespace {

TEST(TextFile, EveryByteComesBackAsItWas) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(utf8_text_to_cp437(cp437_text_to_utf8(all)), all);
}

struct TextCase {
    const char* name;
    std::string cp437, utf8;
};
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class TextFileCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextFileCases, ShownAndTakenBack) {
    EXPECT_EQ(cp437_text_to_utf8(GetParam().cp437), GetParam().utf8);
    EXPECT_EQ(utf8_text_to_cp437(GetParam().utf8), GetParam().cp437);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextFileCases,
    ::testing::Values(TextCase{"line_ends_and_tabs_stay", "a\tb\r\nc\n", "a\tb\r\nc\n"},
                      TextCase{"symbols_become_glyphs", "12.50  A\x04  B\x18",
                               "12.50  A\xE2\x99\xA6  B\xE2\x86\x91"},
                      TextCase{"italian_letters", "perch\x82 \x8A", "perch\xC3\xA9 \xC3\xA8"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TextFile, WhatCodePage437LacksBecomesAQuestionMark) {
    EXPECT_EQ(utf8_text_to_cp437("10 \xE2\x82\xAC"), "10 ?");  // the euro sign
    EXPECT_EQ(utf8_text_to_cp437("x\xFFy"), "x\xFFy") << "a byte of no UTF-8 character stays";
}

}  // namespace
}  // namespace lumo
