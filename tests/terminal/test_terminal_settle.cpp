// Settling the input before the terminal is handed back: mouse reports off, the status request,
// everything the terminal sent before its answer dropped, on a pseudo-terminal whose other side
// plays the terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "terminal/terminal_settle.hpp"

namespace lumo {
namespace {

// The program's side of a pseudo-terminal in non-canonical mode, as curses leaves it, and the
// terminal's side.
struct Pty {
    int terminal = -1, program = -1;
    Pty() {
        if (openpty(&terminal, &program, nullptr, nullptr, nullptr) != 0) return;
        termios t{};
        tcgetattr(program, &t);
        cfmakeraw(&t);
        tcsetattr(program, TCSANOW, &t);
    }
    ~Pty() {
        if (terminal >= 0) close(terminal);
        if (program >= 0) close(program);
    }
    bool ok() const { return terminal >= 0 && program >= 0; }
    void send(const std::string& bytes) const {
        ASSERT_EQ(write(terminal, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // What reached one side within ms.
    static std::string read_for(int fd, int ms) {
        std::string got;
        char buf[256];
        pollfd p{fd, POLLIN, 0};
        while (poll(&p, 1, ms) > 0) {
            ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<std::size_t>(n));
            ms = 20;
        }
        return got;
    }
};

constexpr const char* release_report = "\x1b[<2;25;10m";

struct SettleCase {
    const char* name;
    bool answers;
    std::string late;  // sent by the terminal after the request, before its answer
};

const SettleCase settle_cases[] = {
    {"a release waiting, the terminal answers", true, ""},
    {"a release still on its way", true, "\x1b[<0;3;4m"},
    {"a terminal that does not answer", false, ""},
};

TEST(TerminalSettle, NothingTheTerminalSentIsLeftForTheNextProgram) {
    for (const auto& c : settle_cases) {
        SCOPED_TRACE(c.name);
        Pty pty;
        ASSERT_TRUE(pty.ok());
        pty.send(release_report);
        std::string asked;
        std::thread terminal([&] {
            for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
                 asked.find("\x1b[5n") == std::string::npos &&
                 std::chrono::steady_clock::now() < until;)
                asked += Pty::read_for(pty.terminal, 50);
            if (!c.late.empty()) pty.send(c.late);
            if (c.answers) pty.send("\x1b[0n");
        });
        auto start = std::chrono::steady_clock::now();
        bool answered = settle_terminal_input(pty.program, pty.program, 300);
        auto took = std::chrono::steady_clock::now() - start;
        terminal.join();
        EXPECT_EQ(answered, c.answers);
        EXPECT_EQ(Pty::read_for(pty.program, 50), "") << "left in the input";
        EXPECT_NE(asked.find("\x1b[?1000l"), std::string::npos) << "mouse reports off";
        EXPECT_NE(asked.find("\x1b[?1006l"), std::string::npos);
        EXPECT_LT(asked.find("\x1b[?1000l"), asked.find("\x1b[5n")) << "off before the request";
        if (!c.answers) {
            EXPECT_GE(took, std::chrono::milliseconds(290)) << "gave up too soon";
        }
    }
}

}  // namespace
}  // namespace lumo
