// Program execution: start and stop "S", the jump keys V W Y Z, reference points, and the
// program constants read after "A/↑".
#include <algorithm>
#include <string_view>

#include "core/core.hpp"
#include "core/run.hpp"
#include "decimal/decimal.hpp"
#include "platform/fault.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

// Which reference point each jump's prefix goes to: "CV" -> "BV", "R/Z" -> "F/Z".
struct JumpPrefix {
    const char* jump;
    const char* reference;
};
constexpr JumpPrefix jump_prefixes[] = {{"", "A"},   {"C", "B"},   {"D", "E"},   {"R", "F"},
                                        {"/", "A/"}, {"C/", "B/"}, {"D/", "E/"}, {"R/", "F/"}};

bool is_label(char c) {
    return c == 'V' || c == 'W' || c == 'Y' || c == 'Z';
}

bool begins_with_c_d_r(const std::string& s) {
    return s[0] == 'C' || s[0] == 'D' || s[0] == 'R';
}

void go_on_with_next_step(Machine& m) {
    m.step_pointer += 1;
    m.character_index = 1;
}

// Unconditional jump, or a conditional one whose test passed.
void take_jump(Machine& m, const std::string& instruction) {
    m.jump_return = m.step_pointer;
    std::string reference = reference_for_jump(instruction);
    if (!reference.empty()) {
        int found = find_reference_point(m, reference);
        if (found == 0) {
            m.step_pointer = m.jump_return;
            m.running = false;
            return;
        }
        m.step_pointer = found;
    }
    if (!m.running) {
        print_tape_line(m, instruction);
        m.running = true;
    }
    go_on_with_next_step(m);
}

// Steps 1, 2, 3 ... up to the first empty step: the first that is the reference point, or 0.
int scan_for_reference_point(Machine& m, const std::string& reference) {
    for (int n = 1; n <= step_count; ++n) {
        const std::string& step = step_at(m, n);
        if (step.empty()) break;
        if (step == reference) return n;
    }
    return 0;
}

// The place of c among four characters, or -1. A jump looks its reference point up on every
// pass: the letters and labels are looked for in place, with no search through a string.
int place_among(char c, const char (&among)[5]) {
    for (int i = 0; i < 4; ++i)
        if (among[i] == c) return i;
    return -1;
}

// The place of a reference point among the 32 ("AV" .. "F/Z") in the run's table of found
// steps, or -1 for any other text.
int reference_slot(const std::string& reference) {
    bool split = reference.size() == 3 && reference[1] == '/';
    if (reference.size() != (split ? 3u : 2u)) return -1;
    int letter = place_among(reference[0], "ABEF"), label = place_among(reference.back(), "VWYZ");
    if (letter < 0 || label < 0) return -1;
    return letter * 8 + (split ? 4 : 0) + label;
}

}  // namespace

// Every jump of a run asks: the prefix is told apart by its length and characters, not
// looked for in the table's texts.
std::string reference_for_jump(const std::string& jump) {
    if (jump.empty() || !is_label(jump.back())) return "";
    std::size_t length = jump.size() - 1;
    bool split = length == 2 ? jump[1] == '/' : length == 1 && jump[0] == '/';
    std::size_t letters = length - (split ? 1 : 0);
    if (letters > 1) return "";
    const JumpPrefix& p = jump_prefixes[split ? 4 : 0];  // "" or "/": to "A" or "A/"
    const char* reference = p.reference;
    if (letters == 1) {
        auto row = std::find_if(std::begin(jump_prefixes), std::end(jump_prefixes),
                                [&](const JumpPrefix& q) {
                                    return q.jump[0] == jump[0] && (q.jump[1] == '/') == split;
                                });
        if (row == std::end(jump_prefixes)) return "";
        reference = row->reference;
    }
    std::string text(reference);
    text += jump.back();
    return text;
}

int find_reference_point(Machine& m, const std::string& reference) {
    int slot = reference_slot(reference);
    // What was found holds while program memory is of the same generation.
    ReferenceCache& cache = m.run->references;
    if (slot >= 0 && cache.generation != m.steps.generation()) {
        cache.steps.fill(-1);
        cache.generation = m.steps.generation();
    }
    int found = slot >= 0 ? cache.steps[static_cast<std::size_t>(slot)] : -1;
    if (found < 0) found = scan_for_reference_point(m, reference);
    if (slot >= 0) cache.steps[static_cast<std::size_t>(slot)] = found;
    if (found == 0) refuse(m, error_no_reference_point);
    return found;
}

void op_stop(Machine& m) {
    m.instruction_buffer = "S";
    if (m.recording) {
        record_step(m);
        return;
    }
    if (!m.running)
        print_tape_line(m, m.reg[reg_m] + "   S");
    else
        go_on_with_next_step(m);
    m.running = !m.running;
    complete_instruction(m);
}

void op_jump(Machine& m, const std::string& key) {
    if (!collect_key(m, key)) return;
    const std::string& instruction = m.instruction_buffer;  // emptied only at the end
    bool has_slash = std::find(instruction.begin(), instruction.end(), '/') != instruction.end();
    bool unconditional = !has_slash && (instruction.size() == 1 || begins_with_c_d_r(instruction));
    bool conditional = has_slash && (instruction.size() == 2 || begins_with_c_d_r(instruction));
    if (!unconditional && !conditional) {
        if (m.running) go_on_with_next_step(m);
    } else if (conditional) {
        m.jump_return = m.step_pointer;
        std::string& a = m.reg[reg_a];
        if (!a.empty() && a[0] == ' ') a.erase(0, std::min(a.find_first_not_of(' '), a.size()));
        dec_normalize(a);
        static const std::string zero = "0";  // asked on every conditional jump of a run
        if (dec_greater(a, zero))
            take_jump(m, instruction);
        else
            go_on_with_next_step(m);
    } else {
        take_jump(m, instruction);
    }
    complete_instruction(m);
    add_time(m, time_jump);
}

void read_program_constant(Machine& m) {
    int filled = 0;
    bool negative = false;
    for (;;) {
        m.step_pointer += 1;
        const std::string step = step_at(m, m.step_pointer);  // past step 120: a fault
        if (filled == most_constant_digits) raise_argument_fault("constant of more than 11 digits");
        DigitSlot& slot = m.digit_slots[static_cast<std::size_t>(++filled)];
        DigitStep d = split_digit_step(step);
        int digit = digit_of_symbol(d.symbol);
        // Any other symbol keeps the slot's old digit.
        if (digit >= 0) slot.digit = std::string(1, static_cast<char>('0' + digit));
        slot.point = d.point_follows();
        if (d.ends_constant()) {
            negative = d.negative();
            break;
        }
    }
    std::string number = negative ? "-" : "";
    for (int i = filled; i >= 1; --i) {
        const DigitSlot& slot = m.digit_slots[static_cast<std::size_t>(i)];
        number += slot.digit + (slot.point ? "." : "");
    }
    m.reg[reg_m] = number;
    go_on_with_next_step(m);
}

}  // namespace lumo
