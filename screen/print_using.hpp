// Numbers in a fixed field of digit positions, as BASIC's PRINT USING "###.##" writes them.
#pragma once

#include <cstddef>
#include <string>

namespace lumo {

// The value rounded half away from zero to `after` decimals and right-aligned in a field of
// `before` positions (the minus sign takes one), a point and `after` decimals. A whole part
// too wide for the field is written in full with "%" in front, so the text is then longer.
std::string print_using(double value, int before, int after);

// The same text written into `out`, at most `room` bytes of it; returns the whole text's
// length, as snprintf does. Makes no text along the way: the run timer is drawn with it on
// every step.
std::size_t print_using_into(char* out, std::size_t room, double value, int before, int after);

// The same text by way of the shortest decimal text of the value, digit by digit: what the
// quick path must always agree with, and what it falls back on near a rounding half.
std::string print_using_exact(double value, int before, int after);

}  // namespace lumo
