// Composing a card and taking one apart.
//
//   full card:  step 1 .. step n | "#1" or "#0" | D/ | D | E/ | E | F/ | F
//   half card:  step 72 .. step 120, 49 lines, empty steps as empty lines
#include "cards/card_format.hpp"

#include <array>

#include "core/card_values.hpp"

namespace lumo {

namespace {

struct CardRegister {
    const char* name;
    RegisterIndex index;
};
// Each split half before its whole register, from D to F.
constexpr std::array<CardRegister, 6> card_registers = {{{"D/", reg_d_split},
                                                         {"D", reg_d},
                                                         {"E/", reg_e_split},
                                                         {"E", reg_e},
                                                         {"F/", reg_f_split},
                                                         {"F", reg_f}}};

const char* const line_end = "\r\n";

// The step before the first empty step from `first` on, or 120 when none is empty.
int last_step_before_gap(const Machine& m, int first) {
    for (int s = first; s <= step_count; ++s)
        if (m.steps[static_cast<std::size_t>(s)].empty()) return s - 1;
    return step_count;
}

bool is_long_marker(const std::string& marker) {
    return !marker.empty() && marker.back() == '1';
}

// Reads steps from `first` into m; returns the marker line ("" when the file ended first).
std::string take_steps(Machine& m, CardReader& in, int first) {
    std::string line;
    int s = first;
    for (; s <= step_count; ++s) {
        if (!in.next_line(line)) {
            m.highest_step = s - 1;
            return "";
        }
        if (!line.empty() && line[0] == '#') break;
        m.steps[static_cast<std::size_t>(s)] = line;
    }
    m.highest_step = s - 1;
    if (s <= step_count) return line;
    // All steps filled: the next line is the marker, whatever it begins with.
    return in.next_line(line) ? line : "";
}

}  // namespace

CardImage compose_card(const Machine& m, bool half) {
    CardImage card;
    int first = half ? half_card_first_step : 1;
    card.highest_step = last_step_before_gap(m, first);
    int last_written = half ? step_count : card.highest_step;
    for (int s = first; s <= last_written; ++s)
        card.bytes += m.steps[static_cast<std::size_t>(s)] + line_end;
    if (half) {
        card.long_program = m.long_program;
        return card;
    }
    card.long_program = card.highest_step > long_program_above;
    card.bytes += std::string(card.long_program ? "#1" : "#0") + line_end;
    // The occupancy rule with the marker just set (it finds all six free).
    Machine probe;
    probe.highest_step = card.highest_step;
    probe.long_program = card.long_program;
    for (const auto& r : card_registers)
        if (is_register_free(probe, r.name))
            card.bytes += m.reg[static_cast<std::size_t>(r.index)] + line_end;
    return card;
}

bool CardReader::next_line(std::string& line) {
    has_pending_ = false;
    line.clear();
    int c = std::fgetc(f_);
    if (c == EOF) return false;
    while (c != EOF && c != '\n') {
        line += static_cast<char>(c);
        c = std::fgetc(f_);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// The rule of a value (core/card_values.hpp) on the line, or on what its last comma left.
bool CardReader::next_value(std::string& value) {
    std::string text;
    if (has_pending_) {
        text.swap(pending_);
    } else if (!next_line(text)) {
        return false;
    }
    CardValue v = take_card_value(text);
    value = std::move(v.value);
    has_pending_ = v.rest.has_value();
    if (v.rest) pending_ = std::move(*v.rest);
    return true;
}

void take_card(Machine& m, CardReader& in, bool half) {
    int first = half ? half_card_first_step : 1;
    std::string marker = take_steps(m, in, first);
    for (int s = m.highest_step + 1; s <= step_count; ++s)
        m.steps[static_cast<std::size_t>(s)].clear();
    m.long_program = is_long_marker(marker);
    if (!half) {
        std::string value;
        for (const auto& r : card_registers) {
            if (!is_register_free(m, r.name)) continue;
            if (!in.next_value(value)) break;  // the file ended: the rest keep their values
            m.reg[static_cast<std::size_t>(r.index)] = value;
        }
    }
    m.step_pointer = first;
}

}  // namespace lumo
