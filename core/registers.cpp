// What every instruction shares: the register its letter selects, results cut to the decimal
// setting, the end of an instruction.
#include <algorithm>
#include <array>

#include "core/core.hpp"
#include "screen/screen.hpp"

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

// The row of each letter, looked up by its byte: every instruction of a run asks.
constexpr auto row_of_letter = [] {
    std::array<const LetterRegisters*, 256> rows{};
    for (const auto& l : letter_registers) rows[static_cast<unsigned char>(l.letter)] = &l;
    return rows;
}();

}  // namespace

std::string* selected_register(Machine& m, const std::string& instruction) {
    if (instruction.empty()) return nullptr;
    const LetterRegisters* l = row_of_letter[static_cast<unsigned char>(instruction[0])];
    if (!l) return nullptr;
    RegisterIndex r = has_split_flag(instruction) ? l->split : l->whole;
    if (l->can_be_occupied && !is_register_free(m, r)) return nullptr;
    return &m.reg[r];
}

namespace {

// The cut of a text in canonical form (every result of the arithmetic is one), read in one
// pass with nothing copied: false for any other text. Canonical: no blanks, a "-" only before
// a value that is not zero, no leading zero but the "0" of zero itself, and a point followed
// by digits that end in one that is not zero. Its display form has a "0" before a leading
// point; the layout pattern then keeps the integer part and cuts or pads the fraction.
bool cut_canonical(const LayoutPattern& pattern, const std::string& value, std::string& out) {
    // Written straight into the result's own storage: no text is made on the way.
    const char* c = value.data();
    std::size_t n = value.size(), body = n > 0 && c[0] == '-' ? 1 : 0, point = n;
    if (body == n) return false;
    for (std::size_t i = body; i < n; ++i) {
        if (c[i] == '.' && point == n)
            point = i;
        else if (static_cast<unsigned>(c[i] - '0') > 9)
            return false;
    }
    if (c[body] == '0' && (n - body != 1 || body == 1)) return false;
    if (point != n && (point == n - 1 || c[n - 1] == '0')) return false;
    std::size_t digits = point - body, shown = body + (digits == 0 ? 1 : digits);
    if (shown > static_cast<std::size_t>(pattern.integer_positions)) {
        out.assign(1, '%');
        return true;
    }
    auto decimals = static_cast<std::size_t>(pattern.decimals);
    std::size_t have = point == n ? 0 : n - point - 1, kept = std::min(have, decimals);
    out.resize(shown + (decimals > 0 ? 1 + decimals : 0));
    char* at = out.data();
    if (body == 1) *at++ = '-';
    if (digits == 0) *at++ = '0';
    for (std::size_t i = body; i < point; ++i) *at++ = c[i];
    if (decimals > 0) {
        *at++ = '.';
        for (std::size_t i = 0; i < kept; ++i) *at++ = c[point + 1 + i];
        for (std::size_t i = kept; i < decimals; ++i) *at++ = '0';
    }
    return true;
}

}  // namespace

void cut_into(Machine& m, const std::string& value, std::string& out) {
    if (cut_canonical(m.layout_pattern, value, out)) return;
    std::string copy = value;
    out = unpadded_number_layout(m, copy);
}

std::string cut_to_setting(Machine& m, const std::string& value) {
    std::string out;
    cut_into(m, value, out);
    return out;
}

void refuse(Machine& m, int code) {
    set_error_light(m, true);
    m.error_code = code;
}

void complete_instruction(Machine& m) {
    m.instruction_buffer.clear();
    m.new_number = true;
}

}  // namespace lumo
