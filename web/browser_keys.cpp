#include "web/browser_keys.hpp"

#include <array>
#include <utility>

#include "platform/cp437.hpp"
#include "platform/platform.hpp"

namespace lumo {

namespace {

// The two-byte keys, by KeyboardEvent key name.
constexpr std::array<std::pair<std::string_view, int>, 10> scan_of_name = {{
    {"ArrowUp", scan_up},
    {"ArrowDown", scan_down},
    {"ArrowLeft", scan_left},
    {"ArrowRight", scan_right},
    {"End", scan_end},
    {"Insert", scan_ins},
    {"Delete", scan_del},
    {"Home", scan_home},
    {"PageUp", scan_page_up},
    {"PageDown", scan_page_down},
}};

constexpr std::array<std::pair<std::string_view, const char*>, 4> code_of_name = {{
    {"Enter", "\r"},
    {"Backspace", "\b"},
    {"Escape", "\x1b"},
    {"Tab", "\t"},
}};

// "F1" to "F12": 1 to 12, or 0 for any other name.
int function_key_number(std::string_view key) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
    int n = 0;
    for (char c : key.substr(1)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 12 ? n : 0;
}

// The one character of a key attribute that names a character, or nothing.
std::optional<char32_t> single_character(std::string_view key) {
    std::size_t at = 0;
    std::optional<char32_t> cp = decode_utf8(key, at);
    if (!cp || at != key.size()) return std::nullopt;
    return cp;
}

}  // namespace

std::string pc_key_of_browser_key(std::string_view key, bool ctrl, bool alt) {
    if (alt) return "";
    for (auto [name, code] : code_of_name)
        if (key == name) return code;
    for (auto [name, scan] : scan_of_name)
        if (key == name) return two_byte_key(scan);
    if (int f = function_key_number(key)) return two_byte_key(scan_of_function_key(f));
    std::optional<char32_t> cp = single_character(key);
    if (!cp) return "";
    if (ctrl) {
        char32_t letter = *cp | 0x20;  // either case
        if (letter < 'a' || letter > 'z') return "";
        // As a terminal sends it: Ctrl-H is Backspace, Ctrl-J and Ctrl-M are Enter.
        auto code = static_cast<char>(letter - 'a' + 1);
        if (code == '\b') return "\b";
        if (code == '\n' || code == '\r') return "\r";
        return std::string(1, code);
    }
    if (*cp < 0x20 || *cp == 0x7F) return "";
    std::optional<std::uint8_t> byte = cp437_from_code_point(*cp);
    if (!byte) return "";
    return std::string(1, static_cast<char>(*byte));
}

namespace {

// The numeric keypad by the place of its keys, whatever Num Lock makes their key attribute
// (End for 1 while it is off): a calculator's, as the terminal gives the keypad's own codes.
constexpr std::array<std::pair<std::string_view, std::string_view>, 18> keypad_of_code = {{
    {"Numpad0", "0"},
    {"Numpad1", "1"},
    {"Numpad2", "2"},
    {"Numpad3", "3"},
    {"Numpad4", "4"},
    {"Numpad5", "5"},
    {"Numpad6", "6"},
    {"Numpad7", "7"},
    {"Numpad8", "8"},
    {"Numpad9", "9"},
    {"NumpadDecimal", "."},
    {"NumpadComma", ","},
    {"NumpadAdd", "+"},
    {"NumpadSubtract", "-"},
    {"NumpadEnter", "\r"},
    {"NumpadEqual", "="},
    {"NumpadDivide", std::string_view("\0\x35", 2)},
    {"NumpadMultiply", std::string_view("\0\x37", 2)},
}};
static_assert(scan_keypad_slash == 0x35 && scan_keypad_star == 0x37);

}  // namespace

std::string pc_key_of_browser_key(std::string_view key, std::string_view code, bool ctrl,
                                  bool alt) {
    if (!ctrl && !alt)
        for (auto [place, pc] : keypad_of_code)
            if (code == place) return std::string(pc);
    return pc_key_of_browser_key(key, ctrl, alt);
}

}  // namespace lumo
