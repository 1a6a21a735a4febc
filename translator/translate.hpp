// Translating the prepared listing line by line: lines that begin with ":" pass through,
// the others become the replacement text of the first table line with the same key, or
// "Voce non trovata!" with their number shown on the screen in rows of 19.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "translator/screen_sink.hpp"

namespace lumo {

inline const std::string not_found_text = "Voce non trovata!";

struct Translation {
    std::vector<std::string> table;
    std::vector<std::string> listing;  // prepared, constants converted
    int error_count = 0;
    int next_row = 8, next_col = 3;  // where the next unmatched-line number goes
    int first_step = 1;  // the step of listing line 1: a half card's lines are steps 72 on

    void reset_counters() { error_count = 0, next_row = 8, next_col = 3; }
};

// A count as the dialect prints a number: a blank, the digits, a blank.
std::string count_text(int n);

// Writes the output line of listing line i (1-based); an unmatched line is shown by its
// step number. Returns false when an unmatched line's number would have to go below the
// last screen row.
bool translate_line(Translation& t, int i, std::ostream& out, ScreenSink& screen);

}  // namespace lumo
