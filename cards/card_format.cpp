// Composing a card and taking one apart.
//
//   full card:  step 1 .. step n | "#1" or "#0" | D/ | D | E/ | E | F/ | F
//   half card:  step 72 .. step 120, 49 lines, empty steps as empty lines
#include "cards/card_format.hpp"

#include <array>
#include <utility>

#include "core/card_values.hpp"

namespace lumo {

namespace {

// Each split half before its whole register, from D to F.
constexpr std::array<RegisterIndex, 6> card_registers = {reg_d_split, reg_d,       reg_e_split,
                                                         reg_e,       reg_f_split, reg_f};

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

// The card's lines one at a time, and the register values, which a comma may split further.
class CardReader {
  public:
    explicit CardReader(const std::vector<std::string>& lines) : lines_(lines) {}
    // False at the end of the file.
    bool next_line(std::string& line) {
        has_pending_ = false;
        if (next_ == lines_.size()) return false;
        line = lines_[next_++];
        return true;
    }
    // The rule of a value (core/card_values.hpp) on the line, or on what its last comma left.
    bool next_value(std::string& value) {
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

  private:
    const std::vector<std::string>& lines_;
    std::size_t next_ = 0;
    std::string pending_;  // what follows a comma on the current register line
    bool has_pending_ = false;
};

// Reads steps from the card's first step into the card; returns the marker line ("" when the
// file ended first).
std::string take_steps(CardContents& card, CardReader& in) {
    std::string line;
    for (int s = card.first_step; s <= step_count; ++s) {
        if (!in.next_line(line)) return "";
        if (!line.empty() && line[0] == '#') return line;
        card.steps.push_back(line);
    }
    // All steps filled: the next line is the marker, whatever it begins with.
    return in.next_line(line) ? line : "";
}

}  // namespace

CardImage compose_card(const Machine& m, bool half) {
    CardImage card;
    int first = half ? second_half_first_step : 1;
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
    for (RegisterIndex r : card_registers)
        if (is_register_free(card.highest_step, card.long_program, r))
            card.bytes += m.reg[static_cast<std::size_t>(r)] + line_end;
    return card;
}

CardContents take_card(const std::vector<std::string>& lines, bool half) {
    CardContents card;
    card.first_step = half ? second_half_first_step : 1;
    CardReader in(lines);
    card.long_program = is_long_marker(take_steps(card, in));
    if (half) return card;
    std::string value;
    for (RegisterIndex r : card_registers) {
        if (!is_register_free(card.highest_step(), card.long_program, r)) continue;
        if (!in.next_value(value)) break;  // the file ended: the rest keep their values
        card.registers.emplace_back(r, value);
    }
    return card;
}

void put_card(Machine& m, const CardContents& card) {
    int s = card.first_step;
    for (const std::string& step : card.steps) set_step(m, s++, step);
    for (; s <= step_count; ++s) set_step(m, s, "");
    m.highest_step = card.highest_step();
    m.long_program = card.long_program;
    for (const auto& [reg, value] : card.registers) m.reg[static_cast<std::size_t>(reg)] = value;
    m.step_pointer = card.first_step;
}

}  // namespace lumo
