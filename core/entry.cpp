// Number entry: digits, point, sign "N" and backspace "b" build the number in M as typed
// text, shown in red on the tape as it grows.
#include "core/core.hpp"
#include "platform/fault.hpp"
#include "platform/platform.hpp"

namespace lumo {

namespace {

constexpr std::size_t longest_entry = 22;

void start_new_number(Machine& m) {
    m.entry_digits.clear();
    m.point_typed = false;
    m.entry_sign = "+";
    m.new_number = false;
    m.first_point = false;
}

// Whether this key's display overwrites the current tape line or starts a new one.
bool continues_line(Machine& m, const std::string& key) {
    if (m.first_point) {
        m.first_point = false;
        return false;
    }
    if (key == "N" && m.entry_digits.empty()) return false;
    if (m.entry_digits.size() == 1 && m.entry_sign == "+" && key != "N") return false;
    return true;
}

void enter_digit_point_or_sign(Machine& m, const std::string& key) {
    if (m.new_number) start_new_number(m);
    if (key == "N") {
        m.entry_sign = m.entry_sign == "+" ? "-" : "+";
    } else if (key == ".") {
        if (m.entry_digits.empty()) {
            m.entry_digits = "0";
            m.first_point = true;
        }
        if (!m.point_typed) {
            m.entry_digits += ".";
            m.point_typed = true;
        }
    } else if (m.entry_digits.size() < longest_entry) {
        m.entry_digits += key;
    } else {
        m.pf->beep();
    }
    m.continue_flag = continues_line(m, key);
}

void backspace(Machine& m) {
    // Nothing of the key may take effect on an empty entry: check before changing anything.
    std::string digits = m.entry_digits;
    bool point_typed = m.point_typed;
    if (!digits.empty() && digits.back() == '.') {
        digits.pop_back();
        point_typed = false;
    }
    if (digits.empty()) raise_argument_fault("backspace on an empty entry");
    digits.pop_back();
    m.entry_digits = digits;
    m.point_typed = point_typed;
    if (m.entry_digits.empty()) m.entry_sign = "+";
}

}  // namespace

void enter_number_key(Machine& m, const std::string& key) {
    if (key == "b")
        backspace(m);
    else
        enter_digit_point_or_sign(m, key);
    m.reg[reg_m] = m.entry_sign + m.entry_digits;
    if (!m.reg[reg_m].empty() && m.reg[reg_m][0] == '+') m.reg[reg_m][0] = ' ';
    m.tape_line = place_left(m.reg[reg_m] + "    ");
    put_on_tape(m, m.tape_line, m.continue_flag, ink_red);
}

}  // namespace lumo
