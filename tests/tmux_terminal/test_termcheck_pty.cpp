// The terminal back end on a pseudo-terminal of the test's own, where the test is the terminal:
// what it asks of the terminal for the mouse, how it answers a terminal that reports in X10
// form all the same, and how it settles the input at the end.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "tests/harness/tmux_session.hpp"

namespace lumo::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// termcheck on a pseudo-terminal of 80 x 25 with the given TERM, run in folder.
class PtyTermcheck {
  public:
    PtyTermcheck(const std::string& term, const std::string& folder) {
        winsize ws{};
        ws.ws_row = 25, ws.ws_col = 80;
        pid_ = forkpty(&fd_, nullptr, nullptr, &ws);
        if (pid_ == 0) {
            setenv("TERM", term.c_str(), 1);
            if (chdir(folder.c_str()) != 0) _exit(126);
            execl(LUMO_BIN_DIR "/termcheck", "termcheck", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~PtyTermcheck() {
        if (pid_ > 0 && !reaped_) kill(pid_, SIGKILL), waitpid(pid_, nullptr, 0);
        if (fd_ >= 0) close(fd_);
    }
    bool ok() const { return pid_ > 0 && fd_ >= 0; }
    void send(const std::string& bytes) {
        ASSERT_EQ(write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Reads what the program writes until it holds `text` (true) or the time is up.
    bool read_until(const std::string& text, std::chrono::milliseconds timeout) {
        for (auto deadline = Clock::now() + timeout; seen_.find(text) == std::string::npos;) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return false;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buf[4096];
            ssize_t n = read(fd_, buf, sizeof buf);
            if (n <= 0) return seen_.find(text) != std::string::npos;
            seen_.append(buf, static_cast<std::size_t>(n));
        }
        return true;
    }
    // Everything written since the last call.
    std::string take() { return std::exchange(seen_, std::string()); }
    int wait_exit(std::chrono::milliseconds timeout) {
        for (auto deadline = Clock::now() + timeout; Clock::now() < deadline;) {
            read_until("\x01never", 20ms);  // keep the pty drained
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        return -2;
    }

  private:
    pid_t pid_ = -1;
    int fd_ = -1;
    bool reaped_ = false;
    std::string seen_;
};

struct ModeCase {
    const char* term;
    std::string x10_press;  // an X10 report of a left press, as ncurses reads for this type
};

const ModeCase mode_cases[] = {
    {"rxvt-unicode-256color", "\x1b[M #("},
    {"screen", "\x1b[M #("},
};

TEST(TermcheckOnAPty, AsksForSgrAndFallsBackToDragMotionOnX10Reports) {
    for (const auto& c : mode_cases) {
        SCOPED_TRACE(c.term);
        std::string folder = make_temp_folder("lumo-pty");
        {
            PtyTermcheck t(c.term, folder);
            ASSERT_TRUE(t.ok());
            ASSERT_TRUE(t.read_until("\x1b[?1003h", 10s)) << "no motion tracking asked for";
            std::string asked = t.take();
            EXPECT_NE(asked.find("\x1b[?1006h"), std::string::npos) << "SGR reports not asked";
            for (int i = 0; i < 100 && read_text_file(folder + "/termcheck.log").find("ready") ==
                                           std::string::npos;
                 ++i)
                t.read_until("\x01never", 50ms);
            t.send(c.x10_press);
            EXPECT_TRUE(t.read_until("\x1b[?1003l\x1b[?1002h", 5s))
                << "motion not limited to a held button after an X10 report";
            auto logged_press = [&] {
                return read_text_file(folder + "/termcheck.log").find("mouse 8 3 1") !=
                       std::string::npos;
            };
            for (int i = 0; i < 100 && !logged_press(); ++i) t.read_until("\x01never", 50ms);
            EXPECT_TRUE(logged_press()) << read_text_file(folder + "/termcheck.log");
            t.send("\x1b[M##(");  // its release
            t.send("q");
            ASSERT_TRUE(t.read_until("\x1b[5n", 5s)) << "no status request at the end";
            t.send("\x1b[0n");
            EXPECT_EQ(t.wait_exit(5s), 0);
        }
        remove_folder(folder);
    }
}

}  // namespace
}  // namespace lumo::test
