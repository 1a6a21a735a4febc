#include "terminal/terminal_signals.hpp"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace lumo {
namespace {

// Everything the handlers touch is plain static data, set up before they are installed.
volatile std::sig_atomic_t last_signal = 0;
volatile std::sig_atomic_t signal_count = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t suspend_asked = 0;
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t child_pid = 0;  // the editor running in the terminal, or 0
int wake_pipe[2] = {-1, -1};
int saved_fd = -1;
int reset_fd = -1;
bool saved_ok = false;
termios saved_modes{};
char reset_text[512];
volatile std::size_t reset_length = 0;

// Every signal whose default action ends the program is one or the other (SIGXFSZ aside, which
// is ignored below). Those here can be taken as a request to stop (the real-time signals too):
// a broken pipe and a stack fault of the coprocessor Linux never uses come only from a kill
// command; the fatal ones say the program or its sender has gone wrong, and it ends at once.
constexpr std::array stop_signals = {SIGINT,   SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1,
                                     SIGUSR2,  SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                                     SIGPWR,   SIGIO,   SIGPIPE,
#ifdef SIGSTKFLT
                                     SIGSTKFLT
#endif
};
constexpr std::array<int, 7> fatal_signals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE,
                                              SIGILL,  SIGTRAP, SIGSYS};
constexpr int realtime_count = 64;  // more than Linux has between SIGRTMIN and SIGRTMAX
struct sigaction previous_stop[stop_signals.size()];
struct sigaction previous_realtime[realtime_count];
struct sigaction previous_fatal[fatal_signals.size()];
struct sigaction previous_winch;
struct sigaction previous_tstp;
struct sigaction previous_cont;
struct sigaction previous_xfsz;
bool installed = false;

void wake() {
    if (wake_pipe[1] >= 0) {
        char b = 1;
        ssize_t ignored = write(wake_pipe[1], &b, 1);
        (void)ignored;
    }
}

void on_stop_signal(int sig) {
    int saved_errno = errno;
    last_signal = sig;
    signal_count = signal_count + 1;
    wake();
    errno = saved_errno;
}

void on_winch(int) {
    int saved_errno = errno;
    resized = 1;
    wake();
    errno = saved_errno;
}

void on_tstp(int) {
    // The editor stops its whole job itself (vi sends SIGTSTP to it): the program waits for
    // it and has nothing to stop for.
    if (child_pid > 0) return;
    int saved_errno = errno;
    suspend_asked = 1;
    wake();
    errno = saved_errno;
}

void on_cont(int) {
    int saved_errno = errno;
    continued = 1;
    wake();
    errno = saved_errno;
}

void on_fatal_signal(int sig) {
    // The editor would be left holding a terminal nobody waits on: it hears what a closed
    // terminal would tell it.
    if (child_pid > 0) kill(static_cast<pid_t>(child_pid), SIGHUP);
    if (reset_fd >= 0) {
        ssize_t ignored = write(reset_fd, reset_text, reset_length);
        (void)ignored;
        if (saved_ok && saved_fd >= 0) tcsetattr(saved_fd, TCSANOW, &saved_modes);
    }
    // SA_RESETHAND put the default action back: raising again ends the process as it would have.
    raise(sig);
}

void set_handler(int sig, void (*handler)(int), int flags, struct sigaction* previous) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    sigaction(sig, &sa, previous);
}

}  // namespace

void set_terminal_reset(const std::string& reset) {
    std::size_t length = std::min(reset.size(), sizeof reset_text);
    reset_length = 0;  // a handler running meanwhile writes nothing rather than half a text
    std::memcpy(reset_text, reset.data(), length);
    reset_length = length;
}

void install_terminal_signals(int in_fd, int out_fd, const std::string& reset) {
    saved_fd = in_fd;
    reset_fd = out_fd;
    saved_ok = tcgetattr(in_fd, &saved_modes) == 0;
    set_terminal_reset(reset);
    if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        wake_pipe[0] = wake_pipe[1] = -1;
    if (installed) return;
    for (std::size_t i = 0; i < stop_signals.size(); ++i)
        set_handler(stop_signals[i], on_stop_signal, SA_RESTART, &previous_stop[i]);
    for (int i = 0; i < realtime_count && SIGRTMIN + i <= SIGRTMAX; ++i)
        set_handler(SIGRTMIN + i, on_stop_signal, SA_RESTART,
                    &previous_realtime[static_cast<std::size_t>(i)]);
    for (std::size_t i = 0; i < fatal_signals.size(); ++i)
        set_handler(fatal_signals[i], on_fatal_signal, SA_RESETHAND | SA_NODEFER,
                    &previous_fatal[i]);
    set_handler(SIGWINCH, on_winch, SA_RESTART, &previous_winch);
    set_handler(SIGTSTP, on_tstp, SA_RESTART, &previous_tstp);
    if (previous_tstp.sa_handler == SIG_IGN) sigaction(SIGTSTP, &previous_tstp, nullptr);
    set_handler(SIGCONT, on_cont, SA_RESTART, &previous_cont);
    // Past a file-size limit a write then fails with EFBIG, which the files' own error paths
    // handle, instead of the signal ending the program with the terminal raw.
    set_handler(SIGXFSZ, SIG_IGN, 0, &previous_xfsz);
    installed = true;
}

void remove_terminal_signals() {
    if (!installed) return;
    for (std::size_t i = 0; i < stop_signals.size(); ++i)
        sigaction(stop_signals[i], &previous_stop[i], nullptr);
    for (int i = 0; i < realtime_count && SIGRTMIN + i <= SIGRTMAX; ++i)
        sigaction(SIGRTMIN + i, &previous_realtime[static_cast<std::size_t>(i)], nullptr);
    for (std::size_t i = 0; i < fatal_signals.size(); ++i)
        sigaction(fatal_signals[i], &previous_fatal[i], nullptr);
    sigaction(SIGWINCH, &previous_winch, nullptr);
    sigaction(SIGTSTP, &previous_tstp, nullptr);
    sigaction(SIGCONT, &previous_cont, nullptr);
    sigaction(SIGXFSZ, &previous_xfsz, nullptr);
    installed = false;
    saved_fd = reset_fd = -1;
}

void note_terminal_child(pid_t pid) {
    child_pid = pid;
}

int terminal_signal_pending() {
    return last_signal;
}
int terminal_signals_received() {
    return signal_count;
}

bool take_terminal_resize() {
    if (!resized) return false;
    resized = 0;
    return true;
}

bool take_terminal_suspend() {
    if (!suspend_asked) return false;
    suspend_asked = 0;
    return true;
}

bool take_terminal_continue() {
    if (!continued) return false;
    continued = 0;
    return true;
}

bool terminal_job_may_stop() {
    return installed && previous_tstp.sa_handler != SIG_IGN;
}

void stop_terminal_job() {
    // SIGTSTP's own action, stopping, for this one signal: sent to the process group, it
    // stops this program before kill returns, and SIGCONT carries on from here. In a group
    // no shell waits on (orphaned) the kernel drops it, and nothing stops.
    struct sigaction ours;
    set_handler(SIGTSTP, SIG_DFL, 0, &ours);
    kill(0, SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
}

int terminal_wake_fd() {
    return wake_pipe[0];
}

void drain_terminal_wake() {
    if (wake_pipe[0] < 0) return;
    char buf[64];
    while (read(wake_pipe[0], buf, sizeof buf) > 0) {
    }
}

}  // namespace lumo
