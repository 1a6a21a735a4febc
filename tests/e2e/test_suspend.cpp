// Ctrl-Z in an interactive shell, ten times over, with lumosim started directly and under make
// (as `make run` starts it): each time the shell's prompt comes back alone on a terminal in
// line mode on the normal screen, no mouse reported, and `fg` brings the machine back drawn,
// its mouse reporting again and the next key taken. A stop from outside (SIGSTOP) is drawn
// over again when the job is continued.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>

#include "tests/e2e/faults_support.hpp"

namespace lumo::e2e {
namespace {

using namespace std::chrono_literals;
constexpr auto patience = 10s;

struct SuspendCase {
    const char* name;
    bool under_make;
};

class Suspend : public ::testing::TestWithParam<SuspendCase> {};

// The rows of the pane that hold something, without their trailing blanks.
std::vector<std::string> filled_rows(lumo::test::TmuxSession& tmux) {
    std::vector<std::string> rows;
    for (std::string row : lines_of(tmux.screen().text())) {
        while (!row.empty() && row.back() == ' ') row.pop_back();
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

TEST_P(Suspend, TenRoundsOfCtrlZAndFg) {
    LUMO_E2E_REQUIRE_TMUX();
    MachineFolder folder;
    std::string command = LUMO_BIN_DIR "/lumosim";
    if (GetParam().under_make) {
        // The recipe of `make run`, which execs the calculator from make's shell.
        std::ofstream(folder.root() / "Makefile") << "run:\n\t@exec " << command << "\n";
        command = "make -s -f '" + (folder.root() / "Makefile").string() + "'";
    }
    lumo::test::TmuxSession tmux;
    lumo::test::TmuxOptions options;
    options.env["PS1"] = "$ ";
    options.env["HISTFILE"] = "/dev/null";
    // Line editing off: the shell reads its commands in the terminal's own line mode.
    ASSERT_TRUE(tmux.start({"bash", "--norc", "--noprofile", "--noediting", "-i"},
                           folder.machine().string(), options));
    ASSERT_TRUE(tmux.wait_until([&] { return filled_rows(tmux) == std::vector<std::string>{"$"}; },
                                patience))
        << tmux.screen().text();
    const std::string tty = tmux.pane_format("#{pane_tty}");
    tmux.keys(command);
    tmux.key("Enter");

    std::string typed;
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(tmux.wait_until(
            [&] {
                return tmux.pane_format("#{alternate_on}") == "1" && tmux.mouse_sgr() &&
                       tmux.screen().text().find("Timer") != std::string::npos;
            },
            patience))
            << "the machine is drawn\n"
            << tmux.screen().text();
        // A key of the machine taken after every fg: the next digit of the number in M.
        typed += static_cast<char>('0' + round % 10);
        tmux.keys(typed.substr(typed.size() - 1));
        ASSERT_TRUE(tmux.wait_for_text(typed, patience, 14)) << tmux.screen().text();

        tmux.key("C-z");
        ASSERT_TRUE(tmux.wait_until(
            [&] {
                // Until fg the shell's last row is the job's command line it echoed.
                std::vector<std::string> rows = filled_rows(tmux);
                return rows.size() >= 2 && rows.back() == "$" &&
                       rows[rows.size() - 2].find("Stopped") != std::string::npos;
            },
            patience))
            << "the prompt alone after the job stopped\n"
            << tmux.screen().text();
        EXPECT_EQ(tmux.pane_format("#{alternate_on}"), "0") << "the normal screen is back";
        EXPECT_EQ(tmux.pane_format("#{mouse_any_flag}#{mouse_all_flag}#{mouse_sgr_flag}"), "000")
            << "the terminal no longer reports the mouse";
        expect_line_mode(tty);
        tmux.keys("fg");
        tmux.key("Enter");
    }
    tmux.key("F10");
    ASSERT_TRUE(tmux.wait_until(
        [&] {
            std::vector<std::string> rows = filled_rows(tmux);
            return !rows.empty() && rows.back() == "$";
        },
        patience))
        << tmux.screen().text();
    tmux.keys("echo \"ended $?\"");
    tmux.key("Enter");
    EXPECT_TRUE(tmux.wait_for_text("ended 0", patience)) << tmux.screen().text();
    EXPECT_EQ(folder.read("lumo.inf"), " 2 \r\nOFF\r\nOFF\r\nUNLOCK\r\n");
}

// Stopped from outside (SIGSTOP, which no program can catch): the shell takes the terminal and
// writes over the picture; fg's SIGCONT has the machine drawn again and taking keys at once.
TEST(SuspendFromOutside, IsDrawnAgainOnContinue) {
    LUMO_E2E_REQUIRE_TMUX();
    MachineFolder folder;
    lumo::test::TmuxSession tmux;
    lumo::test::TmuxOptions options;
    options.env["PS1"] = "$ ";
    options.env["HISTFILE"] = "/dev/null";
    ASSERT_TRUE(tmux.start({"bash", "--norc", "--noprofile", "--noediting", "-i"},
                           folder.machine().string(), options));
    ASSERT_TRUE(tmux.wait_for_text("$", patience));
    tmux.keys(LUMO_BIN_DIR "/lumosim");
    tmux.key("Enter");
    ASSERT_TRUE(tmux.wait_for_text("Timer", patience, 25)) << tmux.screen().text();
    pid_t pid = lumosim_in(folder.machine());
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGSTOP);
    ASSERT_TRUE(tmux.wait_for_text("Stopped", patience)) << tmux.screen().text();
    tmux.keys("fg");
    tmux.key("Enter");
    ASSERT_TRUE(tmux.wait_until(
        [&] {
            std::string text = tmux.screen().text();
            return text.find("Stopped") == std::string::npos &&
                   text.find("Timer") != std::string::npos;
        },
        patience))
        << "the machine drawn again\n"
        << tmux.screen().text();
    tmux.keys("5");  // no Enter: the terminal is in the program's modes again
    EXPECT_TRUE(tmux.wait_for_text("5", patience, 14)) << tmux.screen().text();
    tmux.key("F10");
    EXPECT_TRUE(
        tmux.wait_until([&] { return tmux.pane_format("#{alternate_on}") == "0"; }, patience));
}

INSTANTIATE_TEST_SUITE_P(Ways, Suspend,
                         ::testing::Values(SuspendCase{"directly", false},
                                           SuspendCase{"under_make", true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace lumo::e2e
