// The machine comes back after anything but a switch-off: a hang-up, SIGTERM, Ctrl-C or a
// closed window keep it in lumo.sta, and the next start shows the same tape, registers and
// switches (and says so once, on standard error). Switching off clears it, as the calculator
// did. A damaged state file is put aside and the machine starts cleared. A terminal that goes
// away without a hang-up signal ends lumosim as the signal would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "tests/e2e/faults_support.hpp"

namespace lumo::e2e {
namespace {

using namespace std::chrono_literals;

enum class End { hang_up, terminate, ctrl_c, window_closed };

struct EndCase {
    const char* name;
    End end;
};

const EndCase ends[] = {{"hang_up", End::hang_up},
                        {"terminate", End::terminate},
                        {"ctrl_c", End::ctrl_c},
                        {"window_closed", End::window_closed}};

// The tape as the screen shows it: each row's characters and the ink of its first cell.
std::vector<std::string> tape_of(const ScreenCells& c) {
    std::vector<std::string> rows;
    for (int row = 1; row <= 14; ++row)
        rows.push_back(tape_text(c, row) + (attrs_are(c, row, 7, 1, red_on_grey) ? " red" : ""));
    return rows;
}

// 12 + 3 x, then 4 keyed and left on the tape in red; the decimal setting one up.
ScreenCells some_work(Session& s) {
    s.type("12+");
    s.wait_for("12 +", tape_row_14_is("12   +"));
    s.type("3x");
    s.wait_for("3 x and its product", tape_row_14_is(std::string(19, ' ') + "36.00  A\x04"));
    s.key("Right");
    s.wait_for("setting 3", [](const ScreenCells& c) { return c.text(20, 59, 2) == " 3"; });
    s.type("4");
    return s.wait_for("4 keyed", tape_row_14_is(" 4    "));
}

// Waits until no lumosim runs in the folder any more.
void wait_until_ended(const MachineFolder& folder) {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (lumosim_in(folder.machine()) != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    ASSERT_EQ(lumosim_in(folder.machine()), 0) << "lumosim did not end";
}

class EveryEndButASwitchOff : public ::testing::TestWithParam<EndCase> {};

TEST_P(EveryEndButASwitchOff, KeepsTheMachineForTheNextStart) {
    LUMO_E2E_REQUIRE_TMUX();
    MachineFolder folder;
    ScreenCells left;
    {
        Session s(Program::lumosim, folder);
        wait_for_machine(s);
        left = some_work(s);
        switch (GetParam().end) {
            case End::hang_up:
                s.signal(SIGHUP);
                break;
            case End::terminate:
                s.signal(SIGTERM);
                break;
            case End::ctrl_c:
                s.key("C-c");
                break;
            case End::window_closed:
                break;  // the window goes with the session
        }
        if (GetParam().end != End::window_closed) {
            ASSERT_TRUE(s.wait_for_exit().exit_status.has_value());
        }
    }
    wait_until_ended(folder);
    ASSERT_TRUE(folder.exists("lumo.sta"));
    EXPECT_EQ(folder.read("lumo.sta").rfind("lumo state 1\r\n", 0), 0u);

    Session again(Program::lumosim, folder);
    ScreenCells back = wait_for_machine(again);
    EXPECT_EQ(tape_of(back), tape_of(left));
    EXPECT_EQ(back.text(20, 59, 2), " 3");
    // Removed once the machine is back (it is drawn a moment before).
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (folder.exists("lumo.sta") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(folder.exists("lumo.sta")) << "taken back and removed";
    // The number keyed goes on where it was, and 4 x 36 is 144, at the setting kept.
    again.type("x");
    ScreenCells product =
        again.wait_for("the product", tape_row_14_is(std::string(17, ' ') + "144.000  A\x04"));
    EXPECT_EQ(tape_text(product, 13), tape_line(" 4   x"));
    again.key("F10");
    PaneState st = again.wait_for_exit();
    ASSERT_TRUE(st.exit_status.has_value());
    EXPECT_EQ(*st.exit_status, 0);
    EXPECT_NE(again.text_dump().find("lumosim: the machine was taken back from lumo.sta"),
              std::string::npos)
        << again.text_dump();
    EXPECT_FALSE(folder.exists("lumo.sta")) << "switched off: nothing kept";
}

INSTANTIATE_TEST_SUITE_P(Ends, EveryEndButASwitchOff, ::testing::ValuesIn(ends),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(SwitchingOff, ClearsTheMachineForTheNextStart) {
    LUMO_E2E_REQUIRE_TMUX();
    MachineFolder folder;
    {
        Session s(Program::lumosim, folder);
        wait_for_machine(s);
        some_work(s);
        s.press({12, 45}, Button::right);
        EXPECT_EQ(*s.wait_for_exit().exit_status, 0);
    }
    EXPECT_FALSE(folder.exists("lumo.sta"));
    Session again(Program::lumosim, folder);
    ScreenCells c = wait_for_machine(again);
    for (int row = 1; row <= 14; ++row) EXPECT_EQ(tape_text(c, row), tape_line("")) << row;
}

TEST(DamagedStateFile, IsPutAsideAndTheMachineStartsCleared) {
    LUMO_E2E_REQUIRE_TMUX();
    MachineFolder folder;
    const std::string damaged = "lumo state 1\r\nregister M | 12|\r\nregister A |12.00";
    folder.write("lumo.sta", damaged);
    Session s(Program::lumosim, folder);
    ScreenCells c = wait_for_machine(s);
    for (int row = 1; row <= 14; ++row) EXPECT_EQ(tape_text(c, row), tape_line("")) << row;
    s.key("F10");
    EXPECT_EQ(*s.wait_for_exit().exit_status, 0);
    EXPECT_NE(s.text_dump().find("lumosim: lumo.sta, line 3: "), std::string::npos)
        << s.text_dump();
    EXPECT_EQ(folder.read("lumo.sta.bad"), damaged);
    EXPECT_FALSE(folder.exists("lumo.sta"));
}

// lumosim on a pseudo-terminal that is not its controlling terminal: when the other end
// closes, no SIGHUP comes, only the end of input. The machine is kept and the program ends.
TEST(ClosedTerminal, WithoutAHangUpSignalEndsTheProgramAndKeepsTheMachine) {
    MachineFolder folder;
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    std::string slave_name = ptsname(master);
    winsize size{25, 80, 0, 0};
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(master);
        setsid();  // a session of its own, with no controlling terminal
        int slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
        ioctl(slave, TIOCSWINSZ, &size);
        dup2(slave, 0), dup2(slave, 1);
        if (chdir(folder.machine().c_str()) != 0) _exit(126);
        setenv("TERM", "xterm", 1);
        execl(LUMO_BIN_DIR "/lumosim", "lumosim", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Read what it draws until the timer is out, then key 12 +.
    std::string seen;
    auto read_for = [&](std::chrono::milliseconds how_long) {
        auto until = std::chrono::steady_clock::now() + how_long;
        char buf[65536];
        while (std::chrono::steady_clock::now() < until) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
                ssize_t n = read(master, buf, sizeof buf);
                if (n > 0) seen.append(buf, static_cast<std::size_t>(n));
            }
        }
    };
    read_for(1500ms);
    ASSERT_NE(seen.find("Timer"), std::string::npos) << "the machine did not start";
    ASSERT_EQ(write(master, "12+", 3), 3);
    read_for(1500ms);
    close(master);
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 500 && ended == 0; ++i) {
        ended = waitpid(pid, &status, WNOHANG);
        if (ended == 0) std::this_thread::sleep_for(20ms);
    }
    if (ended == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "lumosim went on after its terminal closed";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(folder.read("lumo.sta").find("\r\nregister A |12.00|\r\n"), std::string::npos)
        << folder.read("lumo.sta");
}

}  // namespace
}  // namespace lumo::e2e
