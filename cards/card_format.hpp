// The card file format inside cards/: composing a card's bytes and taking a card apart by
// the reading rules. card_io.cpp does the file work around them.
#pragma once

#include <cstdio>
#include <string>

#include "core/machine.hpp"

namespace lumo {

inline constexpr int half_card_first_step = 72;
inline constexpr int long_program_above = 48;  // a full card of more steps is marked "#1"

// A card as write_card puts it down, with the highest step and marker that writing it sets.
struct CardImage {
    std::string bytes;
    int highest_step = 0;
    bool long_program = false;
};
CardImage compose_card(const Machine& m, bool half);

// Lines of a card (LF or CR LF ends, a last line without an end counts) and the register
// values, which a comma may split further.
class CardReader {
  public:
    explicit CardReader(std::FILE* f) : f_(f) {}
    bool next_line(std::string& line);  // false at the end of the file
    bool next_value(std::string& value);
    bool failed() const { return std::ferror(f_) != 0; }

  private:
    std::FILE* f_;
    std::string pending_;  // what follows a comma on the current register line
    bool has_pending_ = false;
};

// Fills steps, highest step, marker, registers and step pointer of m from the card.
void take_card(Machine& m, CardReader& in, bool half);

}  // namespace lumo
