#include "core/pc_keys.hpp"

#include <array>

#include "platform/platform.hpp"

namespace lumo {

namespace {

constexpr int fkey(int n) {
    return scan_of_function_key(n);
}

constexpr PcKey table[] = {
    // The number keys.
    {'0', 0, '0', "0"},
    {'1', 0, '1', "1"},
    {'2', 0, '2', "2"},
    {'3', 0, '3', "3"},
    {'4', 0, '4', "4"},
    {'5', 0, '5', "5"},
    {'6', 0, '6', "6"},
    {'7', 0, '7', "7"},
    {'8', 0, '8', "8"},
    {'9', 0, '9', "9"},
    {'.', 0, '.', "."},
    {',', 0, '.', ","},  // the decimal comma of Italian keyboards and keypads
    {'n', 0, 'N', "n"},  // +/-: negative
    {'N', 0, 'N', "N"},
    {'\b', 0, 'b', "Backspace"},  // <-: the last digit back
    // Registers, jumps, start and stop.
    {'a', 0, 'A', "a"},
    {'A', 0, 'A', "A"},
    {'b', 0, 'B', "b"},
    {'B', 0, 'B', "B"},
    {'c', 0, 'C', "c"},
    {'C', 0, 'C', "C"},
    {'d', 0, 'D', "d"},
    {'D', 0, 'D', "D"},
    {'e', 0, 'E', "e"},
    {'E', 0, 'E', "E"},
    {'f', 0, 'F', "f"},
    {'F', 0, 'F', "F"},
    {'r', 0, 'R', "r"},
    {'R', 0, 'R', "R"},
    {'s', 0, 'S', "s"},
    {'S', 0, 'S', "S"},
    {'v', 0, 'V', "v"},
    {'V', 0, 'V', "V"},
    {'w', 0, 'W', "w"},
    {'W', 0, 'W', "W"},
    {'y', 0, 'Y', "y"},
    {'Y', 0, 'Y', "Y"},
    {'z', 0, 'Z', "z"},
    {'Z', 0, 'Z', "Z"},
    {'/', 0, '/', "/"},
    // Operations and transfers.
    {'+', 0, '+', "+"},
    {'-', 0, '-', "-"},
    {'x', 0, 'x', "x"},
    {'X', 0, 'x', "X"},
    {':', 0, '\xF6', ":"},  // the division sign of Italian schools
    // The numeric keypad as a calculator's: / divides and * multiplies.
    {'\0', scan_keypad_slash, '\xF6', "keypad /"},
    {'\0', scan_keypad_star, 'x', "keypad *"},
    {'q', 0, '\xFB', "q"},  // radice quadrata
    {'Q', 0, '\xFB', "Q"},
    {'l', 0, 'L', "l"},
    {'L', 0, 'L', "L"},
    {'*', 0, '*', "*"},
    {'\r', 0, '\x04', "Enter"},  // the diamond: print
    {'\t', 0, '\x17', "Tab"},    // the up-down arrow: exchange with A
    {'\0', scan_up, '\x18', "Up"},
    {'\0', scan_down, '\x19', "Down"},
    // DECIMALI and the timer.
    {'\0', scan_left, 'd', "Left"},
    {'\0', scan_right, 'u', "Right"},
    {'\0', scan_home, '\xF5', "Home"},
    // The command panel, the switches, AZZERA TUTTO and SPEGNI.
    {'\0', fkey(1), '\\', "F1"},
    {'?', 0, '\\', "?"},  // for terminals that keep F1 for their own help
    {'\0', fkey(2), ';', "F2"},
    {'\0', fkey(3), '@', "F3"},
    {'\0', fkey(4), '#', "F4"},
    {'\0', fkey(5), '$', "F5"},
    {'\0', fkey(6), '\x9C', "F6"},
    {'\0', fkey(7), 'r', "F7"},
    {'\0', fkey(8), 'p', "F8"},
    {'\0', fkey(9), 'k', "F9"},
    {'\0', fkey(10), 'O', "F10"},
    {'\0', fkey(12), 't', "F12"},
};

// The machine key of every one-character key and of every scan code, looked up by byte.
struct Lookup {
    std::array<char, 256> by_character{};
    std::array<char, 256> by_scan{};
    std::array<bool, 256> character_known{}, scan_known{};
};

const Lookup& lookup() {
    static const Lookup l = [] {
        Lookup t;
        for (const PcKey& k : table) {
            if (k.scan == 0) {
                auto i = static_cast<unsigned char>(k.character);
                t.by_character[i] = k.machine, t.character_known[i] = true;
            } else {
                auto i = static_cast<std::size_t>(k.scan);
                t.by_scan[i] = k.machine, t.scan_known[i] = true;
            }
        }
        return t;
    }();
    return l;
}

}  // namespace

std::span<const PcKey> pc_key_table() {
    return table;
}

std::string machine_key_for_pc_key(const std::string& pc_key) {
    const Lookup& l = lookup();
    if (pc_key.size() == 1) {
        auto i = static_cast<unsigned char>(pc_key[0]);
        if (l.character_known[i]) return std::string(1, l.by_character[i]);
    } else if (pc_key.size() == 2 && pc_key[0] == '\0') {
        auto i = static_cast<unsigned char>(pc_key[1]);
        if (l.scan_known[i]) return std::string(1, l.by_scan[i]);
    }
    return "";
}

}  // namespace lumo
