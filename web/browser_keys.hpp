// Keys of a web page as the DOS programs saw them: a KeyboardEvent becomes the PC key that
// Platform::read_key gives, exactly as the terminal back end gives it for the same key, so
// every table over PC keys serves the page unchanged. Pure: no browser is needed.
#pragma once

#include <string>
#include <string_view>

namespace lumo {

// The PC key for a KeyboardEvent: `key` is its key attribute (UTF-8: "a", "£", "Enter",
// "ArrowUp", "F1"), ctrl and alt its modifier flags. Enter gives "\r", Backspace "\b", Esc
// "\x1b", Tab "\t", the cursor and editing keys and F1 to F12 "\0" + scan code, Ctrl with a
// letter its control code, a character its code-page-437 byte. A key with no PC counterpart
// (Shift alone, F13, a character outside code page 437, Alt with anything) gives "".
std::string pc_key_of_browser_key(std::string_view key, bool ctrl, bool alt);
// The same, told the event's code attribute (the key's place, "NumpadDivide", "Slash"): the
// numeric keypad is a calculator's whatever Num Lock says, its / and * scan_keypad_slash and
// scan_keypad_star, its digits, point, + - and Enter the main keyboard's, as the terminal back
// end gives them from the keypad's own codes; every other key is as above.
std::string pc_key_of_browser_key(std::string_view key, std::string_view code, bool ctrl, bool alt);

}  // namespace lumo
