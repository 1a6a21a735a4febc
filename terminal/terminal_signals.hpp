// Signals while the terminal is in screen mode.
//
// The stop signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
// SIGPROF, SIGXCPU, SIGPWR, SIGIO, SIGPIPE, SIGSTKFLT and the real-time signals) only set a
// flag (and wake a waiting poll through a pipe): the program learns of them from
// terminal_signal_pending() or TerminalPlatform::on_signal and shuts down cleanly, flushing its
// files. SIGWINCH sets the resize flag, SIGTSTP the suspend flag (not while the editor runs,
// which stops the way it likes), SIGCONT the continue flag. SIGXFSZ is ignored, so that a write
// past a file-size limit fails (EFBIG) like a full disk instead of killing the program. The fatal
// signals (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS) send SIGHUP to the editor
// running in the terminal, if any, write the terminal's reset sequences and put the saved
// terminal modes back before the signal is raised again, so a crash never leaves the
// terminal raw in the alternate screen.
#pragma once

#include <sys/types.h>

#include <string>

namespace lumo {

// Saves the terminal modes of in_fd (call it before curses changes them) and installs the
// handlers; reset is what the fatal handler writes to out_fd (mouse reporting off, attributes
// off, cursor on, screen left) before it puts the saved modes back.
void install_terminal_signals(int in_fd, int out_fd, const std::string& reset);
// Replaces the reset text, once the terminal description is known.
void set_terminal_reset(const std::string& reset);
// Puts the previous handlers back (the pending flags stay readable).
void remove_terminal_signals();

// The program running in the terminal meanwhile (the editor), or 0 once it has ended.
void note_terminal_child(pid_t pid);

// The last stop signal received, or 0; and how many have come so far.
int terminal_signal_pending();
int terminal_signals_received();
// True once after each SIGWINCH.
bool take_terminal_resize();
// True once after each SIGTSTP: the back end leaves screen mode, stops, and comes back drawn
// again with the mouse reporting motion. A SIGTSTP the parent ignores stays ignored.
bool take_terminal_suspend();
// True once after each SIGCONT: whatever stopped the program, the shell had the terminal
// meanwhile, and the screen is to be drawn again in the program's modes.
bool take_terminal_continue();
// Whether the program may stop: not when SIGTSTP was ignored when the handlers were installed
// (started without job control).
bool terminal_job_may_stop();
// Stops the whole job this program belongs to, as the terminal's suspend character would
// (make, and a shell between, stop with it), and returns once it is continued.
void stop_terminal_job();
// The read end of the wake-up pipe (-1 before install), and emptying it.
int terminal_wake_fd();
void drain_terminal_wake();

}  // namespace lumo
