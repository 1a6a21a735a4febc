// Capabilities of the terminal description as they go to the terminal. Kept apart from
// terminal.cpp: term.h defines macros named like ordinary words (lines, columns).
#pragma once

#include <string>

namespace lumo {

// A capability's text ("" when the terminal has none), as the description holds it.
std::string capability(const char* name);

// A capability's text made ready to write: through tputs, which turns its padding ("$<50>"
// in vt100's clear) into the delay or the pad characters the terminal wants; written raw,
// the padding would be shown as text. Needs the terminal set up (screen mode on).
std::string terminal_text(const std::string& cap);

// terminal_text(capability(name)).
std::string output_capability(const char* name);

}  // namespace lumo
