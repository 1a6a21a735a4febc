// What the process-fault stories share: finding the running lumosim of a machine folder, the
// terminal modes its pane was left in, a file-size limit put on it from outside (as `ulimit
// -f` would), and a recorded program that prints A on every pass.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.hpp"

namespace lumo::e2e {

// The lumosim process that runs in the folder (its current folder), or 0 when none does.
pid_t lumosim_in(const fs::path& machine);
// The terminal of the process's standard input ("/dev/pts/3"), or "".
std::string terminal_of(pid_t pid);
// The modes of a terminal as they stand now, or nothing when it cannot be read.
std::optional<termios> terminal_modes(const std::string& tty);
// Checks that the terminal is back to a shell's line mode: echo, canonical input, signals.
void expect_line_mode(const std::string& tty);

// Limits the files the process writes to `bytes` (RLIM_INFINITY lifts the limit); false when
// the kernel refused.
bool limit_file_size(pid_t pid, unsigned long long bytes);

// Keys 1 into M and records AV, +, A♦, V (adds M to A and prints A on every pass) with the
// record switch, which is left off again.
void record_counting_loop(Session& s);
// Starts the recorded loop with its jump key and waits until it has printed A = `at_least`.
void run_counting_loop(Session& s, long at_least);

// The A values of the print lines "<layout of A>  A♦" in order.
std::vector<long> printed_a_values(const std::vector<std::string>& lines);
// Every A value the tape area of the screen shows, top to bottom.
std::vector<long> shown_a_values(const ScreenCells& c);

}  // namespace lumo::e2e
