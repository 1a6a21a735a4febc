// Program memory: recording steps, taking the last one back, the program listing, and the
// constant listing that writes M as digit steps for the user to record.
#include <algorithm>
#include <vector>

#include "core/core.hpp"
#include "decimal/decimal.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

std::string numbered_line(int step, const std::string& text) {
    return with_instruction(zero_pad(step, 3), text);
}

}  // namespace

void record_step(Machine& m) {
    m.step_pointer += 1;
    if (m.step_pointer > step_count) {
        // Memory full: recording switches itself off (the status line shows it at its next
        // refresh) and the pointer is left past the end.
        set_error_light(m, true);
        m.record_switch = "OFF";
        m.step_pointer = step_count + 1;
    } else {
        set_step(m, m.step_pointer, m.instruction_buffer);
        print_tape_line(m, numbered_line(m.step_pointer, m.instruction_buffer) + " ");
    }
    m.instruction_buffer.clear();
}

bool collect_key(Machine& m, const std::string& key) {
    if (key.size() == 1)
        m.instruction_buffer.push_back(key[0]);  // every key of a step: no general append
    else
        m.instruction_buffer += key;
    if (!m.recording) return true;
    record_step(m);
    return false;
}

void take_back_step(Machine& m) {
    if (m.step_pointer != 0) set_step(m, m.step_pointer, "");
    print_tape_line(m, zero_pad(m.step_pointer, 3) + "     ");
    if (m.step_pointer > 0) m.step_pointer -= 1;
}

void print_program_listing(Machine& m) {
    while (m.listing_pointer >= 1 && m.listing_pointer <= step_count) {
        std::string step = step_at(m, m.listing_pointer);
        if (step.empty()) break;
        print_tape_line(m, numbered_line(m.listing_pointer, step));
        m.listing_pointer += 1;
        if (step == "S") break;
    }
    complete_instruction(m);
}

void print_constant_listing(Machine& m) {
    std::string text = m.reg[reg_m];
    bool has_point = text.find('.') != std::string::npos;
    std::string zero = "0";
    bool positive = !dec_less(m.reg[reg_m], zero);
    if (!text.empty() && (text[0] == ' ' || text[0] == '+' || text[0] == '-')) text.erase(0, 1);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '.') continue;
        std::string line(1, digit_step_letter(i == 0, positive));
        bool last = i + 1 == text.size();
        if ((!last && text[i + 1] == '.') || (last && !has_point)) line += "/";
        line += digit_symbol(std::string(1, text[i]));
        lines.push_back(line);
    }
    std::reverse(lines.begin(), lines.end());
    for (const auto& line : lines) print_tape_line(m, line);
}

}  // namespace lumo
