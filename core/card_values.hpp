// A register value on a full card, read as the card dialog reads it: the blanks before it
// skipped, ended by a comma or by the end of its line. After a comma the next value starts
// right there, on the same line (even when only the line end follows: that value is empty);
// otherwise on the next line. The translator reads a card's registers by the same rule.
//
//   " 12.5"      ->  "12.5"
//   "1,2"        ->  "1", then "2" from the rest
//   "7,"         ->  "7", then "" from the rest
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumo {

struct CardValue {
    std::string value;
    std::optional<std::string> rest;  // what follows a comma: where the next value starts
};
CardValue take_card_value(std::string_view text);

}  // namespace lumo
