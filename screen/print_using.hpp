// Numbers in a fixed field of digit positions, as BASIC's PRINT USING "###.##" writes them.
#pragma once

#include <string>

namespace lumo {

// The value rounded half away from zero to `after` decimals and right-aligned in a field of
// `before` positions (the minus sign takes one), a point and `after` decimals. A whole part
// too wide for the field is written in full with "%" in front, so the text is then longer.
std::string print_using(double value, int before, int after);

}  // namespace lumo
