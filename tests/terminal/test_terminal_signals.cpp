// The signal handlers of screen mode, each case in a child process of its own so that the
// handlers, the file-size limit and the signals never reach the test program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "terminal/terminal_signals.hpp"
#include "tests/support/test_support.hpp"

namespace lumo {
namespace {

// Runs body in a child; its exit status, or 128 + the signal that ended it.
int in_child(const std::function<int()>& body) {
    pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Writes 64 KiB to a file limited to 4 KiB: 0 when the write failed with EFBIG.
int write_past_the_limit(const std::string& file) {
    rlimit limit{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return 3;
    std::string bytes(65536, 'x');
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n == 4096) n = ::write(fd, bytes.data(), bytes.size());  // the part below the limit
    return n < 0 && errno == EFBIG ? 0 : 1;
}

TEST(TerminalSignals, AFileSizeLimitFailsTheWriteInsteadOfKillingTheProgram) {
    testing::TempFolder folder("lumo-xfsz");
    std::string file = (folder.path() / "big").string();
    int tty = ::open("/dev/null", O_RDWR);
    ASSERT_GE(tty, 0);
    EXPECT_EQ(in_child([&] {
                  install_terminal_signals(tty, tty, "");
                  return write_past_the_limit(file);
              }),
              0);
    // Without the handlers the same write ends the process, so the case above proves something.
    EXPECT_EQ(in_child([&] { return write_past_the_limit(file); }), 128 + SIGXFSZ);
    // And they are given back: after removal the default action is there again.
    EXPECT_EQ(in_child([&] {
                  install_terminal_signals(tty, tty, "");
                  remove_terminal_signals();
                  return write_past_the_limit(file);
              }),
              128 + SIGXFSZ);
    ::close(tty);
}

TEST(TerminalSignals, StopSignalsOnlyRaiseTheFlag) {
    int tty = ::open("/dev/null", O_RDWR);
    ASSERT_GE(tty, 0);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        EXPECT_EQ(
            in_child([&] {
                install_terminal_signals(tty, tty, "");
                raise(sig);
                raise(sig);
                return terminal_signal_pending() == sig && terminal_signals_received() == 2 ? 0 : 1;
            }),
            0);
    }
    ::close(tty);
}

}  // namespace
}  // namespace lumo
