// pty_meter: runs a program on a pseudo-terminal of its own and stands between it and the
// terminal it was started in (a tmux pane), forwarding both ways and logging what passes.
//
//   pty_meter LOG -- program [args...]
//
// LOG gets one line per event, times in microseconds since just before the program started:
//   t0 <us>                     the start on the monotonic clock (CLOCK_MONOTONIC)
//   pid <pid>                   the program's process id
//   in <t> <n> <hex>            n bytes read from the terminal and forwarded to the program
//   out <t> <n>                 n bytes the program wrote, forwarded to the terminal
//   exit <t> <status>           the program ended (its exit status, or 128 + signal)
// The program sees the terminal's size, kept up to date on SIGWINCH. Exits with its status.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/files.hpp"

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point t0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t stop_signal = 0;

long long now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count();
}

void on_winch(int) {
    resized = 1;
}

void on_stop(int sig) {
    stop_signal = sig;
}

void copy_size(int from, int to) {
    winsize ws{};
    if (ioctl(from, TIOCGWINSZ, &ws) == 0) ioctl(to, TIOCSWINSZ, &ws);
}

std::string hex(const char* data, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        auto b = static_cast<unsigned char>(data[i]);
        out += digits[b >> 4], out += digits[b & 15];
    }
    return out;
}

// The child: the pty's slave (opened before the fork, so the master never sees it closed) as
// its controlling terminal and standard streams.
[[noreturn]] void exec_child(int slave, char** argv) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0), dup2(slave, 1), dup2(slave, 2);
    if (slave > 2) close(slave);
    execvp(argv[0], argv);
    _exit(127);
}

int exit_status_of(int raw) {
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || std::strcmp(argv[2], "--") != 0) {
        std::fprintf(stderr, "usage: pty_meter LOG -- program [args...]\n");
        return 2;
    }
    FILE* log = std::fopen(argv[1], "w");
    if (!log) {
        std::perror(argv[1]);
        return 2;
    }
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("pty_meter: no pseudo-terminal");
        return 2;
    }
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0) {
        std::perror("pty_meter: no pseudo-terminal");
        return 2;
    }
    fcntl(master, F_SETFD, FD_CLOEXEC);
    termios saved{};
    bool is_tty = tcgetattr(0, &saved) == 0;
    if (is_tty) {
        // The slave starts with the modes and size of the real terminal, as a program expects;
        // the real terminal passes bytes as they come, the program's pty does the rest.
        tcsetattr(slave, TCSANOW, &saved);
        copy_size(0, slave);
        termios raw = saved;
        cfmakeraw(&raw);
        tcsetattr(0, TCSANOW, &raw);
    }
    std::signal(SIGWINCH, on_winch);
    std::signal(SIGHUP, on_stop);
    std::signal(SIGTERM, on_stop);
    t0 = Clock::now();
    pid_t child = fork();
    if (child == 0) exec_child(slave, argv + 3);
    close(slave);
    std::fprintf(
        log, "t0 %lld\n",
        static_cast<long long>(
            std::chrono::duration_cast<std::chrono::microseconds>(t0.time_since_epoch()).count()));
    std::fprintf(log, "pid %d\n", static_cast<int>(child));
    std::fflush(log);

    char buf[65536];
    bool in_open = true;
    long long flushed_us = 0;
    for (;;) {
        if (resized) {
            resized = 0;
            copy_size(0, master);
            kill(child, SIGWINCH);
        }
        // Our terminal has gone (tmux ended): the program is told as a terminal would tell it.
        if (stop_signal) {
            stop_signal = 0;
            kill(child, SIGHUP);
        }
        pollfd fds[2] = {{master, POLLIN, 0}, {in_open ? 0 : -1, POLLIN, 0}};
        int ready = poll(fds, 2, 20);
        if (ready < 0 && errno == EINTR) continue;
        // The log is read while the program runs: written out whenever the program pauses
        // for 20 ms, and at least every 0.1 s.
        if (ready == 0 || now_us() - flushed_us >= 100000) {
            std::fflush(log);
            flushed_us = now_us();
        }
        if (ready == 0) continue;
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            ssize_t n = read(0, buf, sizeof buf);
            if (n > 0) {
                // Timed before it is passed on: the answer cannot come earlier than that.
                long long t = now_us();
                auto size = static_cast<std::size_t>(n);
                lumo::write_all(master, std::string_view(buf, size));
                std::fprintf(log, "in %lld %zu %s\n", t, size, hex(buf, size).c_str());
                std::fflush(log);
            } else if (n == 0 || errno != EINTR) {
                in_open = false;
                kill(child, SIGHUP);
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            ssize_t n = read(master, buf, sizeof buf);
            if (n > 0) {
                long long t = now_us();
                lumo::write_all(1, std::string_view(buf, static_cast<std::size_t>(n)));
                std::fprintf(log, "out %lld %zd\n", t, n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                break;  // EIO: every copy of the slave is closed, the program has ended
            }
        }
    }
    int raw = 0;
    while (waitpid(child, &raw, 0) < 0 && errno == EINTR) {
    }
    int status = exit_status_of(raw);
    std::fprintf(log, "exit %lld %d\n", now_us(), status);
    std::fclose(log);
    if (is_tty) tcsetattr(0, TCSANOW, &saved);
    return status;
}
