// What every instruction shares: the register its letter selects, results cut to the decimal
// setting, the end of an instruction.
#include "core/core.hpp"

namespace lumo {

namespace {

struct LetterRegisters {
    char letter;
    RegisterIndex whole, split;
    bool can_be_occupied;
};
constexpr LetterRegisters letter_registers[] = {
    {'M', reg_m, reg_m, false},       {'A', reg_a, reg_a, false},
    {'R', reg_r, reg_r, false},       {'B', reg_b, reg_b_split, false},
    {'C', reg_c, reg_c_split, false}, {'D', reg_d, reg_d_split, true},
    {'E', reg_e, reg_e_split, true},  {'F', reg_f, reg_f_split, true},
};

}  // namespace

std::string* selected_register(Machine& m, const std::string& instruction) {
    if (instruction.empty()) return nullptr;
    bool split = instruction.size() > 1 && instruction[1] == '/';
    for (const auto& l : letter_registers) {
        if (l.letter != instruction[0]) continue;
        RegisterIndex r = split ? l.split : l.whole;
        if (l.can_be_occupied && !is_register_free(m, register_names[r])) return nullptr;
        return &m.reg[r];
    }
    return nullptr;
}

std::string cut_to_setting(Machine& m, const std::string& value) {
    std::string copy = value;
    return unpadded_number_layout(m, copy);
}

void complete_instruction(Machine& m) {
    m.instruction_buffer.clear();
    m.new_number = true;
}

}  // namespace lumo
