// The table of PC keys: every key of the machine's picture reachable from the keyboard, no PC
// key for two machine keys, the program's end and the total reset on deliberate keys only.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/pc_keys.hpp"
#include "platform/cp437.hpp"
#include "platform/platform.hpp"
#include "tests/support/test_support.hpp"

namespace lumo::testing {
namespace {

// Every key character of the ready machine's screen map.
std::set<char> map_keys() {
    std::string map = file_bytes(std::string(LUMO_MACHINE_DIR) + "/lumo.asc");
    std::set<char> keys;
    // Blanks and line ends in the map are no keys. The set keeps one entry for a key character
    // however many cells of the map repeat it.
    for (char c : map)
        if (c != ' ' && c != '\r' && c != '\n') keys.insert(c);
    return keys;
}

// The cast keeps codes above 127 positive where char is signed: the divide key \xF6 is shown with
// 246, not -10.
std::string shown(char key) {
    return "'" + cp437_to_utf8(std::string(1, key)) + "' (" +
           std::to_string(static_cast<unsigned char>(key)) + ")";
}

TEST(PcKeys, EveryKeyOfThePictureHasAPcKey) {
    std::set<char> keys = map_keys();
    // An assertion and not an expectation: with an empty map the first loop below would check
    // nothing, and the second would report every key of the table.
    ASSERT_GT(keys.size(), 40u) << "lumo.asc of the machine folder";
    std::set<char> reachable;
    for (const PcKey& k : pc_key_table()) reachable.insert(k.machine);
    for (char key : keys) EXPECT_TRUE(reachable.count(key)) << "no PC key for " << shown(key);
    for (char key : reachable)
        EXPECT_TRUE(keys.count(key)) << "a PC key for " << shown(key) << ", which is no key";
}

TEST(PcKeys, NoPcKeyWorksTwoMachineKeys) {
    std::map<std::string, std::string> seen;  // PC key -> its label
    for (const PcKey& k : pc_key_table()) {
        // A row with a scan code is a two-byte key, and one with scan 0 is its single character,
        // so keypad / and main / count as different PC keys.
        std::string pc = k.scan ? two_byte_key(k.scan) : std::string(1, k.character);
        // emplace leaves an entry already there as it is, so the message can name the earlier
        // label. A PC key listed twice fails even if both rows give the same machine key.
        EXPECT_TRUE(seen.emplace(pc, k.label).second)
            << k.label << " is also " << seen[pc] << ", for another machine key";
        EXPECT_EQ(machine_key_for_pc_key(pc), std::string(1, k.machine)) << k.label;
    }
}

TEST(PcKeys, EndingAndWipingNeedAFunctionKey) {
    for (const PcKey& k : pc_key_table()) {
        // O ends the program and t resets everything; the other machine keys may sit on typing
        // keys.
        if (k.machine != 'O' && k.machine != 't') continue;
        SCOPED_TRACE(shown(k.machine));
        EXPECT_NE(k.scan, 0) << k.label << " is a typing key";
        EXPECT_GE(k.scan, scan_of_function_key(1)) << k.label;
    }
}

struct LookupCase {
    const char* name;
    std::string pc;
    // Empty where the PC key works no machine key. Typing O or t gives this, although both are
    // machine key characters: a typed character is looked up, not passed through.
    std::string machine;
};

const LookupCase lookup_cases[] = {
    {"digit", "7", "7"},
    {"lower-case register letter", "d", "D"},
    {"upper-case jump letter", "W", "W"},
    {"comma is the point", ",", "."},
    {"Enter prints", "\r", "\x04"},
    {"Backspace takes back a digit", "\b", "b"},
    {"Up", two_byte_key(scan_up), "\x18"},
    {"Left lowers DECIMALI", two_byte_key(scan_left), "d"},
    {"F1 opens the help pages", two_byte_key(scan_of_function_key(1)), "\\"},
    {"F10 ends the program", two_byte_key(scan_of_function_key(10)), "O"},
    {"F12 resets everything", two_byte_key(scan_of_function_key(12)), "t"},
    {"keypad / divides", two_byte_key(scan_keypad_slash), "\xF6"},
    {"keypad * multiplies", two_byte_key(scan_keypad_star), "x"},
    {"main / is the split key", "/", "/"},
    {"main * clears", "*", "*"},
    {"the letter O ends nothing", "O", ""},
    {"the letter t resets nothing", "t", ""},
    {"Esc while no program runs", "\x1b", ""},
    {"F11 is free", two_byte_key(scan_of_function_key(11)), ""},
    {"no key", "", ""},
    {"a lone zero byte", std::string(1, '\0'), ""},
    {"longer than a key", "12", ""},
};

TEST(PcKeys, Lookup) {
    for (const auto& c : lookup_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(machine_key_for_pc_key(c.pc), c.machine);
    }
}

}  // namespace
}  // namespace lumo::testing
