// The text mode's keys: the bytes terminals send, as the PC keys the machine reads, and what
// is no key dropped whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "terminal/text_keys.hpp"
#include "tests/support/test_support.hpp"

namespace lumo::testing {
namespace {

constexpr int wait_ms = 25;

// The keys of the bytes fed at one moment, then once the wait has passed.
std::vector<std::string> keys_of(const std::string& bytes) {
    TextKeyDecoder decoder(wait_ms);
    std::vector<std::string> keys;
    for (char c : bytes) decoder.feed(static_cast<unsigned char>(c), 1000, keys);
    decoder.idle(1000 + wait_ms, keys);
    EXPECT_FALSE(decoder.holding());
    return keys;
}

std::string scan(int code) {
    return two_byte_key(code);
}
std::string f(int n) {
    return two_byte_key(scan_of_function_key(n));
}

struct KeyCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> keys;
};

const KeyCase key_cases[] = {
    {"Characters", "12.5+x", {"1", "2", ".", "5", "+", "x"}},
    {"EnterFromATerminal", "\r", {"\r"}},
    {"EnterFromAPipe", "1\n2", {"1", "\r", "2"}},
    {"CrLfIsOneEnter", "\r\n\r", {"\r", "\r"}},
    {"Backspace", "\x7f\b", {"\b", "\b"}},
    {"Tab", "\t", {"\t"}},
    {"LoneEsc", "\x1b", {"\x1b"}},
    {"EscThenAKey", "\x1bv", {"\x1b", "v"}},
    {"ArrowsCsi",
     "\x1b[A\x1b[B\x1b[C\x1b[D",
     {scan(scan_up), scan(scan_down), scan(scan_right), scan(scan_left)}},
    {"ArrowsSs3", "\x1bOA\x1bOD", {scan(scan_up), scan(scan_left)}},
    {"ArrowWithModifiers", "\x1b[1;5C", {scan(scan_right)}},
    {"HomeAndEndEveryWay",
     "\x1b[H\x1bOH\x1b[1~\x1b[7~\x1b[F\x1b[4~\x1b[8~",
     {scan(scan_home), scan(scan_home), scan(scan_home), scan(scan_home), scan(scan_end),
      scan(scan_end), scan(scan_end)}},
    {"PagesInsDel",
     "\x1b[5~\x1b[6~\x1b[2~\x1b[3~",
     {scan(scan_page_up), scan(scan_page_down), scan(scan_ins), scan(scan_del)}},
    {"FunctionKeysXterm",
     "\x1bOP\x1bOS\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~",
     {f(1), f(4), f(5), f(6), f(10), f(11), f(12)}},
    {"FunctionKeysVt", "\x1b[11~\x1b[14~", {f(1), f(4)}},
    {"FunctionKeysLinuxConsole", "\x1b[[A\x1b[[E", {f(1), f(5)}},
    {"FunctionKeyWithModifiers", "\x1b[1;2P\x1b[24;5~", {f(1), f(12)}},
    {"KeypadInApplicationMode",
     "\x1bOo\x1bOj\x1bOk\x1bOm\x1bOM\x1bOn\x1bOw",
     {scan(scan_keypad_slash), scan(scan_keypad_star), "+", "-", "\r", ".", "7"}},
    {"Utf8Glyphs", "\xc3\xb7\xe2\x86\x91\xc2\xa3", {"\xF6", "\x18", "\x9C"}},
    {"Utf8OutsideCodePage437",
     "\xe2\x82\xac"
     "1",
     {"1"}},
    {"Utf8CutShort",
     "\xe2\x86"
     "1",
     {"1"}},
    {"StrayBytes",
     std::string("\x80\xff\0"
                 "1",
                 4),
     {"1"}},
    {"UnknownSequencesDropped",
     "\x1b[99~\x1b[Z\x1b[?1;2c\x1b[<0;1;1M\x1bOz"
     "1",
     {"1"}},
    {"OverlongSequenceDropped", "\x1b[" + std::string(100, '1') + "~2", {"2"}},
    {"EscBracketAlone", "\x1b[", {"\x1b", "["}},
};

class TextKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TextKeys, AsThePcKeyboardGivesThem) {
    EXPECT_EQ(keys_of(GetParam().bytes), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextKeys, ::testing::ValuesIn(key_cases), CaseName());

// A sequence that arrives in pieces within the wait is one key; an ESC left alone for the wait
// is the Esc key, and what follows it later is a key of its own.
TEST(TextKeyTiming, PiecesWithinTheWaitAndAnEscAlone) {
    TextKeyDecoder decoder(wait_ms);
    std::vector<std::string> keys;
    decoder.feed(0x1b, 0, keys);
    decoder.idle(10, keys);
    decoder.feed('[', 12, keys);
    decoder.idle(20, keys);
    decoder.feed('A', 30, keys);
    EXPECT_EQ(keys, std::vector<std::string>{two_byte_key(scan_up)});
    keys.clear();
    decoder.feed(0x1b, 100, keys);
    decoder.idle(110, keys);
    EXPECT_TRUE(keys.empty()) << "still within the wait";
    decoder.idle(125, keys);
    EXPECT_EQ(keys, std::vector<std::string>{"\x1b"});
    decoder.feed('A', 130, keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"\x1b", "A"}));
}

}  // namespace
}  // namespace lumo::testing
