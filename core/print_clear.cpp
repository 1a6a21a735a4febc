// The print instruction ♦, the register clear *, and the clear key L.
#include "core/core.hpp"
#include "decimal/decimal.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

// Clear and print each add their key to the pending instruction through collect_key, which while
// recording stores it as a program step and returns false, so nothing is executed. Otherwise the
// finished text picks the register, the tape line and time follow, and complete_instruction
// empties the buffer for the next key. The clear key L skips collect_key and acts at once.
const std::string blank_number_field(24, ' ');

// The number field of a print or clear line; blank when no register was selected.
std::string number_field(Machine& m, const std::string* value) {
    if (!value) return blank_number_field;
    std::string copy = *value;
    return number_layout(m, copy);
}

// The register "*" clears, or nullptr: M never, R only for a program past D's threshold (the
// highest step alone, whatever the long-program marker says).
std::string* register_to_clear(Machine& m, const std::string& instruction) {
    char letter = instruction[0];
    if (letter == 'M') return nullptr;
    if (letter == 'R') return m.highest_step > occupancy_threshold(reg_d) ? &m.reg[reg_r] : nullptr;
    return selected_register(m, instruction);
}

}  // namespace

void op_clear(Machine& m, const std::string& key) {
    if (!collect_key(m, key)) return;
    const std::string instruction = m.instruction_buffer;
    std::string old_value;
    bool cleared = false;
    // A lone "*" names no register; testing the size first also keeps a one-character text away
    // from register_to_clear.
    if (instruction.size() == 1 || instruction[0] == '/') {
        refuse(m, error_register_or_length);
    } else if (std::string* target = register_to_clear(m, instruction)) {
        // Kept before the overwrite, because the tape shows the value that was cleared.
        old_value = *target;
        *target = "0";
        cleared = true;
    }
    if (!m.running)
        print_tape_line(
            m, with_instruction(number_field(m, cleared ? &old_value : nullptr), instruction));
    add_time(m, time_clear);
    complete_instruction(m);
}

void op_print(Machine& m, const std::string& key) {
    // Filled in before collect_key, so a bare print key is also recorded with its M.
    if (m.instruction_buffer.empty()) m.instruction_buffer = "M";
    if (!collect_key(m, key)) return;
    // No complete_instruction here: print_program_listing ends the instruction itself.
    if (m.second_half) {
        print_program_listing(m);
        return;
    }
    const std::string instruction = m.instruction_buffer;
    std::string* value = instruction[0] == '/' ? nullptr : selected_register(m, instruction);
    std::string printed = value ? *value : "";
    if (instruction == "/\x04") {
        // 26 blanks and the two-character instruction fill the 28 tape positions.
        print_tape_line(m, std::string(26, ' ') + instruction);
        add_operation_time(m.run_timer, time_blank_print, printed, m.decimal_setting);
    } else {
        if (instruction[0] == 'R') {
            std::string shown = m.reg[reg_r];
            dec_format(shown);
            print_tape_line(m, shown.substr(0, 22) + "  " + instruction);
        } else {
            print_tape_line(m, with_instruction(number_field(m, value), instruction));
        }
        add_operation_time(m.run_timer, time_print, printed, m.decimal_setting);
    }
    complete_instruction(m);
}

void op_clear_key(Machine& m) {
    m.error_code = error_none;
    m.entry_digits.clear();
    m.reg[reg_m] = "0";
    complete_instruction(m);
    set_error_light(m, false);
    if (!m.running) print_tape_line(m, "0    ");
}

}  // namespace lumo
