// The arithmetic instructions + - x ÷ √: A op M, full result in R, A cut to the setting.
#include <cstdlib>

#include "core/core.hpp"
#include "decimal/decimal.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

std::string without_leading_blanks(const std::string& text) {
    auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first);
}

// The exponent as the machine writes a whole number: a blank before it.
std::string whole_number_text(int n) {
    return (n < 0 ? "" : " ") + std::to_string(n);
}

// "%" stands in A for a result too wide for the layout: it is no number, and the text
// arithmetic would make more such texts of it ("%00.000000"), so it is refused as an operand.
bool is_overflow_marker(const std::string& value) {
    return value.size() == 1 && value[0] == '%';  // asked twice a step: no text compared
}

// Collects the key, stores the step while recording, loads M from the lettered register,
// refuses an overflow marker among the operands (M, and A unless `m_alone`). False when the
// instruction was stored instead of executed, or refused.
bool begin_arithmetic(Machine& m, const std::string& key, bool m_alone = false) {
    if (!collect_key(m, key)) return false;
    const std::string& instruction = m.instruction_buffer;
    if (instruction.size() > 1 && instruction[0] != '/') {
        // Assigned in place (M itself may be the source): M keeps its storage.
        if (std::string* source = selected_register(m, instruction)) m.reg[reg_m] = *source;
    }
    if (is_overflow_marker(m.reg[reg_m]) || (!m_alone && is_overflow_marker(m.reg[reg_a]))) {
        refuse(m, error_register_or_length);
        complete_instruction(m);
        return false;
    }
    return true;
}

void print_operand_line(Machine& m) {
    if (m.running) return;
    std::string shown = m.reg[reg_m];
    dec_format(shown);
    print_tape_line(m, with_instruction(shown.substr(0, 22), m.instruction_buffer));
}

void print_result_line(Machine& m, const std::string& result) {
    if (m.running) return;
    std::string copy = result;
    print_tape_line(m, number_layout(m, copy) + "  A\x04");
}

void add_or_subtract(Machine& m, const std::string& key, bool subtract) {
    if (!begin_arithmetic(m, key)) return;
    std::string result;
    if (subtract)
        dec_sub(m.reg[reg_a], m.reg[reg_m], result);
    else
        dec_add(m.reg[reg_a], m.reg[reg_m], result);
    m.reg[reg_r] = result;
    print_operand_line(m);
    cut_into(m, result, m.reg[reg_a]);
    add_operation_time(m.run_timer, subtract ? time_subtract : time_add, result, m.decimal_setting);
    complete_instruction(m);
}

}  // namespace

void op_add(Machine& m, const std::string& key) {
    add_or_subtract(m, key, false);
}
void op_subtract(Machine& m, const std::string& key) {
    add_or_subtract(m, key, true);
}

void op_multiply(Machine& m, const std::string& key) {
    if (!begin_arithmetic(m, key)) return;
    // Copies are multiplied (dec_mul may rewrite its operands in canonical form): a refused
    // product leaves A and M exactly as they were.
    std::string a_before = m.reg[reg_a], a_factor = a_before, m_factor = m.reg[reg_m];
    std::string product;
    dec_mul(a_factor, m_factor, product);
    // The machine compares in double precision, signed: a negative product always passes.
    if (std::strtod(product.c_str(), nullptr) > std::strtod(m.capacity.c_str(), nullptr)) {
        refuse(m, error_above_capacity);
    } else {
        m.reg[reg_m] = m_factor;
        m.reg[reg_r] = product;
        print_operand_line(m);
        cut_into(m, product, m.reg[reg_a]);
        add_operation_time(m.run_timer, time_multiply, a_before, m.decimal_setting);
        print_result_line(m, product);
    }
    complete_instruction(m);
}

void op_divide(Machine& m, const std::string& key) {
    if (!begin_arithmetic(m, key)) return;
    if (dec_is_zero(m.reg[reg_m])) {
        refuse(m, error_zero_or_negative);
        complete_instruction(m);
        return;
    }
    std::string dividend = without_leading_blanks(m.reg[reg_a]);
    std::string divisor = without_leading_blanks(m.reg[reg_m]);
    std::string quotient;
    dec_div(dividend, divisor, quotient);
    print_operand_line(m);
    cut_into(m, quotient, m.reg[reg_a]);
    std::string cut_a = m.reg[reg_a], cut_off, remainder;
    dec_sub(quotient, cut_a, cut_off);
    dec_mul(cut_off, m.reg[reg_m], remainder);
    if (!remainder.empty() && remainder[0] == '.') remainder = " 0" + remainder;
    dec_round(remainder, 22);
    m.reg[reg_r] = remainder;
    std::string divisor_time = without_leading_blanks(m.reg[reg_m]);
    add_operation_time(m.run_timer, time_divide, divisor_time, m.decimal_setting);
    print_result_line(m, quotient);
    complete_instruction(m);
}

void op_square_root(Machine& m, const std::string& key) {
    if (!begin_arithmetic(m, key, true)) return;
    std::string zero = "0";
    if (dec_less(m.reg[reg_m], zero)) {
        refuse(m, error_zero_or_negative);
        complete_instruction(m);
        return;
    }
    if (!m.running) print_tape_line(m, std::string(24, ' ') + m.instruction_buffer);
    std::string radicand = without_leading_blanks(m.reg[reg_m]);
    std::string root;
    dec_sqrt(radicand, root);
    m.reg[reg_r] = m.reg[reg_m];
    std::string two = "2", doubled;
    dec_mul(root, two, doubled);
    m.reg[reg_m] = doubled;
    print_result_line(m, root);
    cut_into(m, root, m.reg[reg_a]);
    add_operation_time(m.run_timer, time_square_root, root, m.decimal_setting);
    // The remainder of the radicand over the square of the cut root, scaled.
    std::string a1 = m.reg[reg_a], a2 = m.reg[reg_a], square, difference, scale, scaled;
    dec_mul(a1, a2, square);
    dec_sub(m.reg[reg_r], square, difference);
    std::string ten = "10", exponent = whole_number_text(m.decimal_setting + 1);
    dec_pow(ten, exponent, scale);
    dec_mul(difference, scale, scaled);
    m.reg[reg_r] = scaled;
    complete_instruction(m);
}

}  // namespace lumo
