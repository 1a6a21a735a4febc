// The head library's lines that a translation fills in, as the machine stands when the
// program starts: the decimal setting (with a REM line saying where it came from), the
// highest step and the long-program marker a card's reading left.
//
//   REM Decimal setting 4, given with --decimals (0 to 15): change it here as on the machine.
//   ND# = 4
//   LP# = 76      (a full card of 76 steps; 0 for a listing: every register free)
//   LL# = -1      (its marker "#1")
#pragma once

#include <string>
#include <vector>

namespace lumo {

struct ProgramStart {
    int decimal_setting = 2;
    std::string setting_source = "the machine's own";  // said in the REM line
    int highest_step = 0;
    bool long_program = false;
};

// Rewrites the head's lines "ND# = ...", "LP# = ..." and "LL# = ..." (the first of each),
// and the REM line before "ND# = ..." when it speaks of the decimal setting. A head without
// them is left as it is.
void fill_program_head(std::vector<std::string>& head, const ProgramStart& start);

}  // namespace lumo
