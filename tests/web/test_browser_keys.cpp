// Page keys become the same PC keys as the terminal's: one table over PC keys serves both.
#include <gtest/gtest.h>

// Checks that a key pressed on the web page and the same key on a terminal end up as the same PC
// key bytes. Page keys go through pc_key_of_browser_key and terminal codes through dos_key, and
// most assertions compare the two results instead of spelling out bytes. The cases cover named and
// control keys, the code page 437 glyphs from 32 up, the numeric keypad, and keys that must give
// an empty string.
#define NCURSES_WIDECHAR 1
// Must stand before the curses header: it keeps curses from defining function-like macros with
// common names such as move and erase, which would rewrite those names in headers included later.
#define NCURSES_NOMACROS 1
#include <ncursesw/curses.h>

#include <string>

#include "platform/cp437.hpp"
#include "terminal/terminal_input.hpp"
#include "web/browser_keys.hpp"

namespace lumo {
namespace {

struct PageKeyCase {
    const char* name;
    const char* key;  // KeyboardEvent.key
    bool ctrl = false, alt = false;
    // What the terminal back end gives for the same key on a terminal.
    bool function = false;
    // A curses KEY_ constant when function is true, otherwise a character code. The flag is needed
    // because the number alone is ambiguous: KEY_UP is 259, which is also a valid code point.
    int code = 0;
};

const PageKeyCase same_as_terminal[] = {
    {"Enter", "Enter", false, false, false, '\r'},
    {"Backspace", "Backspace", false, false, false, 127},
    {"Esc", "Escape", false, false, false, 27},
    {"Tab", "Tab", false, false, false, 9},
    {"up", "ArrowUp", false, false, true, KEY_UP},
    {"down", "ArrowDown", false, false, true, KEY_DOWN},
    {"left", "ArrowLeft", false, false, true, KEY_LEFT},
    {"right", "ArrowRight", false, false, true, KEY_RIGHT},
    {"End", "End", false, false, true, KEY_END},
    {"Home", "Home", false, false, true, KEY_HOME},
    {"Ins", "Insert", false, false, true, KEY_IC},
    {"Del", "Delete", false, false, true, KEY_DC},
    {"page up", "PageUp", false, false, true, KEY_PPAGE},
    {"page down", "PageDown", false, false, true, KEY_NPAGE},
    {"F1", "F1", false, false, true, KEY_F(1)},
    {"F10", "F10", false, false, true, KEY_F(10)},
    {"F11", "F11", false, false, true, KEY_F(11)},
    {"F12", "F12", false, false, true, KEY_F(12)},
    {"Ctrl-A", "a", true, false, false, 1},
    {"Ctrl-Z in capitals", "Z", true, false, false, 26},
    {"Ctrl-H is Backspace", "h", true, false, false, 8},
    {"Ctrl-M is Enter", "m", true, false, false, 13},
    {"blank", " ", false, false, false, ' '},
    {"pound sign", "\u00A3", false, false, false, 0xA3},
    {"division sign", "\u00F7", false, false, false, 0xF7},
};

TEST(BrowserKeys, SamePcKeyAsTheTerminal) {
    for (const auto& c : same_as_terminal) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pc_key_of_browser_key(c.key, c.ctrl, c.alt), dos_key(c.function, c.code));
    }
}

// Every byte whose glyph a keyboard can type arrives as that byte, as on the terminal.
TEST(BrowserKeys, EveryGlyphOfCodePage437IsItsByte) {
    // Bytes below 32 are left out because a terminal sends those values as control keys, such as
    // 27 for Esc.
    for (int b = 32; b < 256; ++b) {
        if (b == 127) continue;  // the terminal's DEL is Backspace
        SCOPED_TRACE(b);
        // For byte 0xF6 this gives U+00F7, the division sign; the page sends it as UTF-8, the
        // terminal as the number 0xF7, and both must come back as 0xF6.
        char32_t cp = cp437_code_point(static_cast<std::uint8_t>(b));
        std::string glyph;
        append_utf8(glyph, cp);
        EXPECT_EQ(pc_key_of_browser_key(glyph, false, false), dos_key(false, static_cast<int>(cp)));
        // Pins the byte itself, since the comparison above would also pass if both sides were
        // wrong in the same way.
        EXPECT_EQ(pc_key_of_browser_key(glyph, false, false), std::string(1, static_cast<char>(b)));
    }
}

// The numeric keypad by its code: / and * as the terminal gives them from the application
// keypad (a calculator's ÷ and x), the rest as their characters; the main keys stay theirs.
struct KeypadCase {
    const char* name;
    const char *key, *code;
    std::string terminal;  // the terminal's key for the keypad's own code
};

TEST(BrowserKeys, TheKeypadAsTheTerminalGivesIt) {
    std::size_t count = 0;
    const KeypadKey* keys = keypad_keys(count);
    // A key's code is keypad_code_base plus its index in the table, so the sequence is looked up
    // to find the index. An unlisted sequence gives a text that is no key, which makes its case
    // fail.
    auto terminal_key = [&](const char* sequence) {
        for (std::size_t i = 0; i < count; ++i)
            if (std::string(keys[i].sequence) == sequence)
                return dos_key(true, keypad_code_base + static_cast<int>(i));
        return std::string("<none>");
    };
    // The same key text with different codes shows that the code decides: "/" from NumpadDivide is
    // the keypad key, from Slash the plain character. With Num Lock off the browser says "End" for
    // Numpad1, yet the keypad's 1 is expected.
    const KeypadCase cases[] = {
        {"divide", "/", "NumpadDivide", terminal_key("\x1bOo")},
        {"multiply", "*", "NumpadMultiply", terminal_key("\x1bOj")},
        {"add", "+", "NumpadAdd", terminal_key("\x1bOk")},
        {"subtract", "-", "NumpadSubtract", terminal_key("\x1bOm")},
        {"Enter", "Enter", "NumpadEnter", terminal_key("\x1bOM")},
        {"point", ".", "NumpadDecimal", terminal_key("\x1bOn")},
        {"seven", "7", "Numpad7", terminal_key("\x1bOw")},
        {"one with Num Lock off", "End", "Numpad1", terminal_key("\x1bOq")},
        {"point with Num Lock off", "Delete", "NumpadDecimal", terminal_key("\x1bOn")},
        {"main slash", "/", "Slash", "/"},
        {"main star", "*", "Digit8", "*"},
        {"no code given", "/", "", "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pc_key_of_browser_key(c.key, c.code, false, false), c.terminal);
    }
    // Fixes these two to their scan codes, because the cases above only show that page and
    // terminal agree.
    EXPECT_EQ(terminal_key("\x1bOo"), two_byte_key(scan_keypad_slash));
    EXPECT_EQ(terminal_key("\x1bOj"), two_byte_key(scan_keypad_star));
}

struct NoKeyCase {
    const char* name;
    const char* key;
    bool ctrl = false, alt = false;
};

// Names of several letters must not be taken as typed text, and "\xC3" is a UTF-8 lead byte
// without its continuation.
const NoKeyCase no_pc_key[] = {
    {"Shift alone", "Shift"},
    {"F13", "F13"},
    {"F0 is no key", "F0"},
    {"a name that starts with F", "Fn"},
    {"character outside code page 437", "\u20AC"},
    {"two characters (a dead key's pair)", "\u00B4e"},
    {"Alt with a letter", "x", false, true},
    {"Ctrl with a digit", "5", true, false},
    {"Unidentified", "Unidentified"},
    {"empty", ""},
    {"malformed UTF-8", "\xC3"},
};

TEST(BrowserKeys, KeysWithoutAPcCounterpartGiveNothing) {
    for (const auto& c : no_pc_key) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pc_key_of_browser_key(c.key, c.ctrl, c.alt), "");
    }
}

}  // namespace
}  // namespace lumo
