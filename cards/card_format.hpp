// The card file format inside cards/: composing a card's bytes and taking a card apart by
// the reading rules. card_io.cpp does the file work around them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/machine.hpp"

namespace lumo {

inline constexpr int long_program_above = 48;  // a full card of more steps is marked "#1"

// A card as write_card puts it down, with the highest step and marker that writing it sets.
struct CardImage {
    std::string bytes;
    int highest_step = 0;
    bool long_program = false;
};
CardImage compose_card(const Machine& m, bool half);

// What a card gives the machine, as the reading rules take it from the card's lines: the
// steps from the card's first step on (at most up to step 120), the marker, and a value for
// each register that the occupancy rule finds free with them, in the order D/, D, E/, E, F/,
// F, as far as the file goes.
struct CardContents {
    int first_step = 1;
    std::vector<std::string> steps;
    bool long_program = false;
    std::vector<std::pair<RegisterIndex, std::string>> registers;
    int highest_step() const { return first_step - 1 + static_cast<int>(steps.size()); }
};
// The card's lines as a file gives them (without their line ends), read as a full card or,
// when `half`, as a half card.
CardContents take_card(const std::vector<std::string>& lines, bool half);
// The machine takes what the card gave: its steps (the rest up to step 120 emptied), highest
// step, marker, registers, and the step pointer at the card's first step.
void put_card(Machine& m, const CardContents& card);

}  // namespace lumo
