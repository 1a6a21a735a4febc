// Before the terminal is handed to another program (the shell at the end, the editor), the
// mouse reports are switched off and whatever the terminal sent until it took that in is
// read and dropped: a right click ends the program on its press, and the release report,
// still on its way, would otherwise be typed at the shell prompt ("2;25;10m").
//
// The end of what the terminal sent is marked by its answer to a status request (ESC [ 5 n,
// answered ESC [ 0 n): everything before the answer was sent before the reports went off. A
// terminal that does not answer is waited for at most settle_wait_ms. Whatever is left in the
// input queue is then discarded.
#pragma once

#include <string_view>

namespace lumo {

inline constexpr int settle_wait_ms = 250;
// Every mouse report mode the back end may switch on (motion, drag, SGR, press and release),
// switched off.
inline constexpr std::string_view mouse_reports_off =
    "\033[?1003l\033[?1002l\033[?1006l\033[?1000l";

// Mouse reporting and bracketed paste off (every mode the back end may have switched on),
// the status request,
// the input read up to its answer or until wait_ms, and the rest of the input discarded. In
// non-canonical mode, as curses leaves the terminal. True when the terminal answered.
bool settle_terminal_input(int in_fd, int out_fd, int wait_ms = settle_wait_ms);

}  // namespace lumo
