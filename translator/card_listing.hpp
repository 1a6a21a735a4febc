// A card as a listing. A card file (schede/lumocard.NNN) holds what the card dialog reads into
// the machine, and the translation starts from what that reading leaves:
//
//   full card   step 1 .. step n | marker "#0"/"#1" | D/ | D | E/ | E | F/ | F
//               steps 1 to n, the highest step n, the long-program marker, and the free
//               registers set from the lines after the marker (blanks skipped, a comma ends a
//               value, core/card_values.hpp)
//   half card   step 72 .. step 120 (49 lines, no marker): steps 72 on, the highest step
//               71 + its lines, the marker cleared, no register read
//
// In the program the register lines become a routine that the program calls before its first
// step, the marker line its label (a program that runs past its last step goes through the
// routine once more and on to the end, as without it):
//
//   SC# = -1: GOSUB SCHEDA: SC# = 0           <- the line after the head
//   ... the steps ...
//   SCHEDA:                                   <- the marker line
//   DST$ = "0": T$ = DST$: ...                <- the register lines, D/ first
//   ... FT$ = "0": T$ = FT$: ...: IF SC# <> 0 THEN RETURN
//
// When no register takes a value, the marker line is a REM and nothing is called.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumo {

inline constexpr int half_card_first = 72;

enum class CardKind { none, full, half };

// A file named as the card dialog names its cards: "lumocard." and three digits, in any
// folder ("\" taken as a folder's mark as well).
bool is_card_name(const std::string& path);

// What a listing of that name is: no card unless it is named as one; then a half card when
// it has at most 49 lines and none of them begins with "#", else a full card.
CardKind card_kind(const std::string& path, const std::vector<std::string>& lines);

// What reading a card leaves in the machine, and its lines beyond the steps.
struct CardContents {
    std::vector<std::string> steps;  // from the card's first step on, as the card holds them
    int first_step = 1;
    int highest_step = 0;
    bool long_program = false;
    std::optional<std::string> marker;      // the marker line, when the card has one
    std::vector<std::string> after_marker;  // the lines after it
};
CardContents read_full_card(const std::vector<std::string>& lines);
CardContents read_half_card(const std::vector<std::string>& lines);

// The program lines of a full card's marker and of every line after it, in order, one for
// each: the end of the steps, the routine SCHEDA that sets the registers that `for_card`
// finds free (the highest step and marker its reading set), and a REM for each line the
// reading never takes. `calls_routine` says whether the program must call SCHEDA.
struct CardLines {
    std::vector<std::string> lines;
    bool calls_routine = false;
};
CardLines card_register_lines(const CardContents& for_card);

// The program line that calls the routine, for the line after the head.
inline const std::string card_routine_call = "SC# = -1: GOSUB SCHEDA: SC# = 0";

}  // namespace lumo
