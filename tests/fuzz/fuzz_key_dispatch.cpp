// The key dispatcher: any sequence of key characters, clicks, right clicks and PC keys
// (Enter, Esc, Backspace, two-byte keys, typed characters) worked through the headless back
// end and the real main loop by lumokeys' own driver. A running program may loop
// for ever: each input gives runs a step budget, and its items are finite, so a dialog that
// waits past them ends the input with InputExhausted. The program must never die.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>

#include "core/core.hpp"
#include "core/key_driver.hpp"
#include "fuzz_support.hpp"
#include "platform/headless.hpp"
#include "platform/platform.hpp"
#include "tests/support/machine_template.hpp"

namespace {

using lumo::Machine;
using lumo::ScriptItem;

// Every key character of the key table, then the blank and the empty key (the last choice).
const std::string& machine_keys() {
    static const std::string keys = lumo::key_table_characters() + " ";
    return keys;
}

std::string pc_key(lumo::fuzz::ByteReader& in) {
    static const int scans[] = {lumo::scan_up,
                                lumo::scan_down,
                                lumo::scan_left,
                                lumo::scan_right,
                                lumo::scan_end,
                                lumo::scan_ins,
                                lumo::scan_del,
                                lumo::scan_home,
                                lumo::scan_page_up,
                                lumo::scan_page_down,
                                lumo::scan_of_function_key(1),
                                lumo::scan_of_function_key(2),
                                lumo::scan_of_function_key(10)};
    int pick = in.range(0, 9);
    switch (pick) {
        case 0:
            return "\r";
        case 1:
            return "\x1b";
        case 2:
            return "\b";
        case 3:
            return lumo::two_byte_key(scans[in.range(0, 12)]);
        case 4:
            return std::string(1, static_cast<char>(in.byte()));
        default:
            return std::string(1, static_cast<char>('0' + pick));  // a card number
    }
}

ScriptItem next_item(lumo::fuzz::ByteReader& in) {
    ScriptItem item;
    int op = in.range(0, 15);
    if (op < 9) {
        const std::string& keys = machine_keys();
        std::size_t at = static_cast<std::size_t>(in.range(0, static_cast<int>(keys.size())));
        item.text = at < keys.size() ? keys.substr(at, 1) : "";
    } else if (op == 9) {
        item.text = std::string(1, static_cast<char>(in.byte()));
    } else if (op < 12) {
        item.kind = ScriptItem::click;
        item.row = in.range(1, lumo::screen_rows);
        item.col = in.range(1, lumo::screen_cols);
    } else if (op == 12) {
        item.kind = ScriptItem::right_click;
    } else {
        item.kind = ScriptItem::pc_keys;
        item.text = pc_key(in);
        item.one_key = true;
    }
    return item;
}

// The machine folder once, then before each input the files a run changes put back.
void prepare_folder(const std::string& settings) {
    namespace fs = std::filesystem;
    static const fs::path folder = [] {
        const fs::path& f = lumo::fuzz::work_folder("lumo_fuzz_keys");
        lumo::testing::make_machine_folder(f);
        fs::current_path(f);
        return f;
    }();
    for (const char* name : {"lumo.prn", "lumodbg.prn", "lumo.$$$"}) fs::remove(folder / name);
    for (const auto& entry : fs::directory_iterator(folder / "schede")) fs::remove(entry.path());
    lumo::fuzz::write_bytes(folder / "lumo.inf", settings);
}

// A decimal string as registers hold them: a keyed number's leading blank, and the blanks
// that the digit algorithms keep as zeros where such an operand goes through untrimmed
// (0 keyed, times -1, is "- 00"); or "%", the result too wide for the layout. Never the
// error text, an exponent or any other character.
bool is_register_text(const std::string& r) {
    if (r == "%") return true;
    if (r.find_first_not_of(" -.0123456789") != std::string::npos) return false;
    if (r.find('-', 1) != std::string::npos) return false;
    return r.find('.') == r.rfind('.');
}

// The input as a lumokeys-like script, for the report of a failed check.
std::string describe(const std::string& settings, long long limit,
                     const std::deque<ScriptItem>& items) {
    std::string text = "lumo.inf \"" + settings.substr(0, settings.find('\r')) + "\"... {limit " +
                       std::to_string(limit) + "}";
    char code[8];
    for (const ScriptItem& item : items) {
        switch (item.kind) {
            case ScriptItem::key:
                std::snprintf(code, sizeof code, "%02x",
                              item.text.empty() ? 0 : static_cast<unsigned char>(item.text[0]));
                text += item.text.empty() ? " {empty}" : std::string(" key:") + code;
                break;
            case ScriptItem::click:
                text +=
                    " {click " + std::to_string(item.row) + " " + std::to_string(item.col) + "}";
                break;
            case ScriptItem::right_click:
                text += " {rclick}";
                break;
            case ScriptItem::pc_keys:
                text += " {pc";
                for (char c : item.text) {
                    std::snprintf(code, sizeof code, " %02x", static_cast<unsigned char>(c));
                    text += code;
                }
                text += "}";
                break;
            case ScriptItem::limit:
            case ScriptItem::state:
                break;  // not made here
        }
    }
    return text;
}

void check_machine(const Machine& m) {
    FUZZ_CHECK(m.highest_step >= 0 && m.highest_step <= lumo::step_count);
    // A conditional jump that fails moves the step pointer on even past step 120 (only a run
    // from there is refused), so it has no upper bound here.
    FUZZ_CHECK(m.step_pointer >= 0);
    FUZZ_CHECK(m.decimal_setting >= 0 && m.decimal_setting <= 15);
    FUZZ_CHECK(m.steps[0].empty());
    // Steps are not checked: whatever keys built the instruction is stored (C//V).
    for (std::size_t i = 0; i < m.reg.size(); ++i) {
        if (!is_register_text(m.reg[i]))
            std::fprintf(stderr, "register %s holds \"%s\"\n", lumo::register_names[i],
                         m.reg[i].c_str());
        FUZZ_CHECK(is_register_text(m.reg[i]));
    }
    FUZZ_CHECK(is_register_text(m.r_split));
    // The faults the machine has by design are raised as such; anything else the recovery
    // caught (an .at() or a substr out of range, a library's failure) is a bug it hid.
    for (const lumo::CaughtFault& f : m.faults.first) {
        if (!lumo::is_modelled_fault(f.kind))
            std::fprintf(stderr, "a fault of no modelled kind: %s: %s\n",
                         lumo::fault_kind_name(f.kind), f.reason.c_str());
        FUZZ_CHECK(lumo::is_modelled_fault(f.kind));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lumo::fuzz::ByteReader in(data, size);
    std::uint8_t switches = in.byte();
    std::string settings =
        " " + std::to_string(in.range(0, 15)) + " \r\n" + ((switches & 1) ? "ON" : "OFF") + "\r\n" +
        ((switches & 2) ? "ON" : "OFF") + "\r\n" + ((switches & 4) ? "LOCK" : "UNLOCK") + "\r\n";
    long long step_limit = in.range(0, 300);
    std::deque<ScriptItem> items;
    while (!in.empty() && items.size() < 2000) items.push_back(next_item(in));
    lumo::fuzz::context() = describe(settings, step_limit, items);
    prepare_folder(settings);
    ScriptItem limit;
    limit.kind = ScriptItem::limit;
    limit.number = step_limit;
    items.push_front(limit);
    lumo::ItemList list(std::move(items));
    lumo::KeyDriver driver(list, nullptr);
    driver.start();
    try {
        driver.run();
    } catch (const lumo::InputExhausted&) {
        // A dialog waited for more than the input gives: the input ends here.
    }
    check_machine(driver.machine());
    return 0;
}
