// The whole run of lumobas: read the table, ask for a listing, translate it between the two
// library texts into NAME.BAS, show the step count and the unmatched lines.
//
// All files are taken from the current folder; the typed name is a path relative to it.
#pragma once

#include "translator/screen_sink.hpp"

namespace lumo {

// How the run ended: with the screen cleared (an empty answer, a failure) or with the
// results of a translation left on it.
enum class LumobasEnd { screen_cleared, screen_kept };

LumobasEnd run_lumobas(ScreenSink& screen);

}  // namespace lumo
