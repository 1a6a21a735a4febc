// The key dispatcher: any sequence of key characters, clicks, right clicks and PC keys
// (Enter, Esc, Backspace, two-byte keys, typed characters) worked through the headless back
// end and the real main loop, the way lumokeys works a script. A running program may loop
// for ever: each input gives runs a step budget, and its items are finite, so a dialog that
// waits past them ends the input with InputExhausted. The program must never die.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>

#include "core/core.hpp"
#include "fuzz_support.hpp"
#include "platform/headless.hpp"
#include "platform/platform.hpp"
#include "tests/support/machine_template.hpp"

namespace {

using lumo::Machine;

// Every key character of the key table, and the blank and empty keys.
const std::string machine_keys =
    "0123456789.NbABCDEFRSVWYZ/\x04*\x19\x18\x17L+-x\xF6\xFB;@\\#$\x9C\xF5"
    "durpkt O";

struct Item {
    enum Kind { key, click, right_click, pc_keys } kind = key;
    std::string text;
    int row = 1, col = 1;
};

std::string pc_key(lumo::fuzz::ByteReader& in) {
    static const int scans[] = {lumo::scan_up,
                                lumo::scan_down,
                                lumo::scan_left,
                                lumo::scan_right,
                                lumo::scan_end,
                                lumo::scan_ins,
                                lumo::scan_del,
                                71,
                                73,
                                81,
                                59,
                                60,
                                68};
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

Item next_item(lumo::fuzz::ByteReader& in) {
    Item item;
    int op = in.range(0, 15);
    if (op < 9) {
        std::size_t at =
            static_cast<std::size_t>(in.range(0, static_cast<int>(machine_keys.size())));
        item.text = at < machine_keys.size() ? machine_keys.substr(at, 1) : "";
    } else if (op == 9) {
        item.text = std::string(1, static_cast<char>(in.byte()));
    } else if (op < 12) {
        item.kind = Item::click;
        item.row = in.range(1, lumo::screen_rows);
        item.col = in.range(1, lumo::screen_cols);
    } else if (op == 12) {
        item.kind = Item::right_click;
    } else {
        item.kind = Item::pc_keys;
        item.text = pc_key(in);
    }
    return item;
}

class Driver {
  public:
    Driver(std::deque<Item> items, long long step_limit)
        : items_(std::move(items)), step_limit_(step_limit) {
        pf_.refill = [this] { return refill(); };
    }

    void run() {
        lumo::start_up(m_, pf_);
        try {
            while (!m_.ended && !items_.empty()) {
                Item item = items_.front();
                items_.pop_front();
                handle(item);
            }
        } catch (const lumo::InputExhausted&) {
            // A dialog waited for more than the input gives: the input ends here.
        }
        lumo::release_machine(m_);
    }

    const Machine& machine() const { return m_; }

  private:
    bool refill() {
        if (items_.empty()) return false;
        const Item& item = items_.front();
        if (item.kind == Item::click)
            pf_.click(item.row, item.col);
        else if (item.kind == Item::pc_keys)
            pf_.push_key(item.text);
        else
            return false;
        items_.pop_front();
        return true;
    }

    void handle(const Item& item) {
        switch (item.kind) {
            case Item::key:
                lumo::dispatch_key_recovering(m_, item.text);
                if (!m_.ended) m_.pf->present(true);
                run_until_stopped();
                break;
            case Item::click:
                pf_.click(item.row, item.col);
                pass_until_mouse_read();
                break;
            case Item::right_click:
                pf_.mouse_script.push_back({pf_.mouse.row(), pf_.mouse.col(), lumo::mouse_right});
                pass_until_mouse_read();
                break;
            case Item::pc_keys:
                pf_.push_key(item.text);
                break;
        }
    }

    void pass_until_mouse_read() {
        while (!m_.ended && !pf_.mouse_script.empty()) {
            lumo::main_loop_pass(m_);
            run_until_stopped();
        }
    }

    void run_until_stopped() {
        long long entered = 0;
        while (m_.running && !m_.ended) {
            if (m_.character_index == 1 && entered++ >= step_limit_) {
                m_.running = false;  // as if ESC had been pressed
                break;
            }
            lumo::main_loop_pass(m_);
        }
    }

    std::deque<Item> items_;
    long long step_limit_;
    lumo::HeadlessPlatform pf_;
    Machine m_;
};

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
std::string describe(const std::string& settings, long long limit, const std::deque<Item>& items) {
    std::string text = "lumo.inf \"" + settings.substr(0, settings.find('\r')) + "\"... {limit " +
                       std::to_string(limit) + "}";
    char code[8];
    for (const Item& item : items) {
        switch (item.kind) {
            case Item::key:
                std::snprintf(code, sizeof code, "%02x",
                              item.text.empty() ? 0 : static_cast<unsigned char>(item.text[0]));
                text += item.text.empty() ? " {empty}" : std::string(" key:") + code;
                break;
            case Item::click:
                text +=
                    " {click " + std::to_string(item.row) + " " + std::to_string(item.col) + "}";
                break;
            case Item::right_click:
                text += " {rclick}";
                break;
            case Item::pc_keys:
                text += " {pc";
                for (char c : item.text) {
                    std::snprintf(code, sizeof code, " %02x", static_cast<unsigned char>(c));
                    text += code;
                }
                text += "}";
                break;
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lumo::fuzz::ByteReader in(data, size);
    std::uint8_t switches = in.byte();
    std::string settings =
        " " + std::to_string(in.range(0, 15)) + " \r\n" + ((switches & 1) ? "ON" : "OFF") + "\r\n" +
        ((switches & 2) ? "ON" : "OFF") + "\r\n" + ((switches & 4) ? "LOCK" : "UNLOCK") + "\r\n";
    long long step_limit = in.range(0, 300);
    std::deque<Item> items;
    while (!in.empty() && items.size() < 2000) items.push_back(next_item(in));
    lumo::fuzz::context() = describe(settings, step_limit, items);
    prepare_folder(settings);
    Driver driver(std::move(items), step_limit);
    driver.run();
    check_machine(driver.machine());
    return 0;
}
