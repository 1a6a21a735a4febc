// The whole run of lumobas: read the table, ask for a listing, translate it between the two
// library texts into NAME.BAS, show the step count and the unmatched lines. NAME.BAS is
// written beside itself and renamed into place once complete, so a translation that fails
// leaves an earlier one whole, and a link planted at NAME.BAS is replaced, never followed.
//
// The typed name is a path relative to the current folder; lumo.tbl, lumolib.001 and
// lumolib.002 are taken from the current folder too, or from the machine folder given.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "translator/screen_sink.hpp"

namespace lumo {

// How the run ended: with the screen cleared (an empty answer, a failure) or with the
// results of a translation left on it.
enum class LumobasEnd { screen_cleared, screen_kept };

// What went wrong in a run, for messages once the screen is gone. A translation is built
// whole before NAME.BAS is replaced, so each of these leaves an earlier NAME.BAS as it was.
struct LumobasTrouble {
    // A file read only in part (longer than the reading bounds of text_files.hpp), which
    // would give a translation with lines missing: the run ends as a failure.
    std::string too_long;
    // The output that could not be written, and why: the run ends as a failure.
    std::string not_written, reason;
    // The library files missing at an attempt, each followed by the output it did not write.
    std::vector<std::pair<std::string, std::string>> missing;
};

LumobasEnd run_lumobas(ScreenSink& screen, LumobasTrouble* trouble = nullptr,
                       const std::string& folder = "");

}  // namespace lumo
