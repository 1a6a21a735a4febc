// The transfer instructions: to A (↓), from M (↑), exchange with A (↨), and RS.
#include "core/core.hpp"
#include "decimal/decimal.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

// Counted in characters of the register's text, so a sign or a point uses up a place too.
constexpr std::size_t half_register_length = 13;

// The two registers that share one letter; a store into one has to look at the length of the
// other.
struct StorePair {
    char letter;
    RegisterIndex whole, split;
};
constexpr StorePair store_pairs[] = {{'B', reg_b, reg_b_split},
                                     {'C', reg_c, reg_c_split},
                                     {'D', reg_d, reg_d_split},
                                     {'E', reg_e, reg_e_split},
                                     {'F', reg_f, reg_f_split}};

// "B↑" to "F/↑": true when the store form was recognised (refused or not).
bool store_from_m(Machine& m, const std::string& instruction) {
    bool split = has_split_flag(instruction);
    if (instruction.size() != (split ? 3u : 2u)) return false;
    for (const auto& p : store_pairs) {
        if (p.letter != instruction[0]) continue;
        // The other part of the register, read as empty when a long program occupies it.
        RegisterIndex other_part = split ? p.whole : p.split;
        static const std::string empty;
        const std::string& other = is_register_free(m, other_part) ? m.reg[other_part] : empty;
        const std::string& value = m.reg[reg_m];
        bool too_long =
            split ? other.size() > half_register_length || value.size() > half_register_length
                  : !dec_is_zero(other) && value.size() > half_register_length;
        if (too_long) {
            refuse(m, error_register_or_length);
        } else if (std::string* target = selected_register(m, instruction)) {
            *target = value;
        }
        return true;
    }
    return false;
}

}  // namespace

void op_to_a(Machine& m, const std::string& key) {
    if (!collect_key(m, key)) return;
    const std::string& instruction = m.instruction_buffer;  // emptied only at the end
    // The line is built only to be printed: while a program runs A keeps M's text as it
    // was, since the layout would leave it in display form.
    if (instruction.size() == 1) {
        m.reg[reg_a] = m.reg[reg_m];
        // The layout is 24 characters, or just "%" when the integer part does not fit, so
        // place_left fills the line up to the tape width.
        if (!m.running) m.tape_line = place_left(number_layout(m, m.reg[reg_a]) + "   \x19");
    } else {
        // A leading "/" names no register: it turns the error light on and leaves A alone, yet the
        // time is still added and the instruction completed.
        if (instruction[0] == '/')
            set_error_light(m, true);
        else if (std::string* source = selected_register(m, instruction))
            m.reg[reg_a] = *source;  // in place, A itself may be the source
        if (!m.running) {
            // Cut to the tape width first, because the subtraction in the next line is unsigned
            // and would wrap around for a longer text.
            std::string right = instruction.substr(0, tape_width);
            m.tape_line = std::string(tape_width - right.size(), ' ') + right;
        }
    }
    add_time(m, time_transfer);
    if (!m.running) put_on_tape(m, m.tape_line, false, ink_black);
    complete_instruction(m);
}

void op_from_m(Machine& m, const std::string& key) {
    if (!collect_key(m, key)) return;
    const std::string instruction = m.instruction_buffer;
    // The two A forms are handled before the stores, as A is not among the store pairs and would
    // end in the refusal below. Outside a run "A/↑" reads nothing and only takes its time.
    if (instruction == "A/\x18") {
        if (m.running) read_program_constant(m);
    } else if (instruction == "A\x18") {
        if (m.second_half && !m.running) print_constant_listing(m);
    } else if (instruction == "\x18" || instruction == "R\x18") {
        // stores nothing
    } else if (store_from_m(m, instruction)) {
        // A refused store also arrives here, hence the test of error_code. number_layout reformats
        // M's text in place, but only after the store, so the target keeps the text M had before.
        if (!m.running && m.error_code == error_none)
            print_tape_line(m, with_instruction(number_layout(m, m.reg[reg_m]), instruction));
    } else {
        m.pf->beep();
        refuse(m, error_register_or_length);
    }
    add_time(m, time_transfer);
    complete_instruction(m);
}

void op_exchange(Machine& m, const std::string& key) {
    // With no letter keyed beforehand the instruction starts as "M", which leads to the plain
    // exchange of A and M below.
    if (m.instruction_buffer.empty()) m.instruction_buffer = "M";
    if (!collect_key(m, key)) return;
    const std::string& instruction = m.instruction_buffer;  // emptied only at the end
    std::string& a = m.reg[reg_a];
    // A is brought into its formatted text before its length is tested, and it keeps that form
    // even when the exchange is refused.
    dec_normalize(a);
    dec_format(a);
    if (has_split_flag(instruction) && a.size() > half_register_length) {
        refuse(m, error_register_or_length);
        add_time(m, time_transfer);
        complete_instruction(m);
        return;
    }
    char letter = instruction[0];
    if (letter == 'M') {
        std::swap(a, m.reg[reg_m]);
    } else if (letter == '/') {
        // A keeps its full value; the fraction is taken on the copy in M, whose old content is
        // lost.
        m.reg[reg_m] = a;
        dec_frac_part(m.reg[reg_m]);
    } else if (letter == 'R') {
        // Copies one way only: R stays as it is and the old value of A is gone.
        a = m.reg[reg_r];
    } else if (letter == 'A') {
        dec_abs(a);
    } else if (letter >= 'B' && letter <= 'F') {
        if (std::string* other = selected_register(m, instruction)) std::swap(a, *other);
    } else {
        refuse(m, error_register_or_length);
    }
    if (!m.running) {
        // An unknown letter refused above still prints its line, unlike the split form that was
        // too long, which returned earlier. The 24 blanks stand where a number would be laid out.
        print_tape_line(m, std::string(24, ' ') + instruction);
        if (letter == '/') {
            // Formatted on a copy, so that printing does not change the text held in M.
            std::string shown = m.reg[reg_m];
            dec_format(shown);
            print_tape_line(m, shown + "    ");
        }
    }
    add_time(m, time_transfer);
    complete_instruction(m);
}

void op_exchange_rs(Machine& m) {
    m.instruction_buffer = "RS";
    if (m.recording) {
        record_step(m);
        return;
    }
    // D's threshold alone: the long-program marker is not looked at here.
    if (m.highest_step <= occupancy_threshold(reg_d)) {
        std::swap(m.reg[reg_r], m.reg[reg_d]);
        std::swap(m.r_split, m.reg[reg_d_split]);
        add_time(m, time_exchange_rs);
    }
    if (!m.running) {
        print_tape_line(m, std::string(24, ' ') + "RS");
    } else {
        m.step_pointer += 1;
        m.character_index = 1;
    }
    complete_instruction(m);
}

}  // namespace lumo
