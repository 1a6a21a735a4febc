// The whole run of lumobas: read the table, ask for a listing, translate it between the two
// library texts into NAME.BAS, show the step count and the unmatched lines.
//
// The typed name is a path relative to the current folder; lumo.tbl, lumolib.001 and
// lumolib.002 are taken from the current folder too, or from the machine folder given.
#pragma once

#include <string>

#include "translator/screen_sink.hpp"

namespace lumo {

// How the run ended: with the screen cleared (an empty answer, a failure) or with the
// results of a translation left on it.
enum class LumobasEnd { screen_cleared, screen_kept };

// A file read only in part (longer than the reading bounds of text_files.hpp) would give a
// translation with lines missing: the run then ends as a failure and `too_long`, when given,
// receives the file's name, for a message once the screen is gone.
LumobasEnd run_lumobas(ScreenSink& screen, std::string* too_long = nullptr,
                       const std::string& folder = "");

}  // namespace lumo
