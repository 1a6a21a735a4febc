// How the machine ends and comes back: the right button or the key O save the settings and
// restore the terminal, a second start shows them; SIGTERM during a run keeps every printed
// line; a window too small for the machine shows a message until it grows again; a terminal
// without a second screen is left cleared; an unknown terminal type is said as such.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "tests/e2e/faults_support.hpp"

namespace lumo::e2e {
namespace {

void expect_terminal_restored(const PaneState& st) {
    ASSERT_TRUE(st.exit_status.has_value());
    EXPECT_EQ(*st.exit_status, 0);
    EXPECT_FALSE(st.alternate_screen) << "the normal screen is back";
    EXPECT_FALSE(st.mouse_reporting) << "the terminal no longer reports the mouse";
    EXPECT_TRUE(st.cursor_visible) << "the cursor is shown again";
    EXPECT_FALSE(st.application_keypad) << "the keypad sends digits again";
}

struct EndingCase {
    const char* name;
    bool right_button;  // otherwise the key O
};

const EndingCase endings[] = {{"right_button", true}, {"key_O", false}};

class Ending : public ::testing::TestWithParam<EndingCase> {};

TEST_P(Ending, SavesTheSettingsRestoresTheTerminalAndASecondStartShowsThem) {
    LUMO_E2E_REQUIRE_TMUX();
    MachineFolder folder;
    {
        Session s(Program::lumosim, folder);
        wait_for_machine(s);
        s.click('u', [](const ScreenCells& c) { return c.text(20, 59, 2) == " 3"; });
        s.click('k', [](const ScreenCells& c) { return c.text(14, 52, 4) == "LOCK"; });
        s.click('r', [](const ScreenCells& c) { return c.text(14, 39, 3) == "ON "; });
        if (GetParam().right_button)
            s.press({12, 45}, Button::right);
        else
            s.click_quick('O', [](const ScreenCells&) { return true; });
        expect_terminal_restored(s.wait_for_exit());
    }
    EXPECT_EQ(folder.read("lumo.inf"), " 3 \r\nON\r\nOFF\r\nLOCK\r\n");

    Session again(Program::lumosim, folder);
    ScreenCells c = wait_for_machine(again);
    EXPECT_EQ(c.text(20, 59, 2), " 3");
    EXPECT_EQ(c.text(14, 39, 3), "ON ");
    EXPECT_EQ(c.text(14, 45, 3), "OFF");
    EXPECT_EQ(c.text(14, 52, 4), "LOCK");
}

INSTANTIATE_TEST_SUITE_P(Ways, Ending, ::testing::ValuesIn(endings),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Signals, TerminateDuringARunKeepsEveryPrintedLine) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    wait_for_machine(s);
    // AV, +, A♦, V: adds 1 to A and prints A on every pass.
    record_counting_loop(s);
    run_counting_loop(s, 3);
    ScreenCells last_seen = s.screen();
    s.signal(SIGTERM);
    expect_terminal_restored(s.wait_for_exit());

    std::vector<std::string> printed = lines_of(s.folder().read("lumo.prn"));
    std::vector<long> values = printed_a_values(printed);
    ASSERT_FALSE(values.empty());
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(values[i], static_cast<long>(i + 1)) << "print line " << i + 1 << " of the run";
    std::vector<long> shown;
    for (int row = 1; row <= 14; ++row) {
        std::vector<long> v = printed_a_values({tape_text(last_seen, row)});
        shown.insert(shown.end(), v.begin(), v.end());
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_GE(values.back(), shown.back()) << "every line on the tape is in lumo.prn";
    EXPECT_EQ(printed.front(), tape_line("001  AV "));
}

// One machine folder serves one calculator at a time: a second lumosim, or a lumokeys, started
// in the folder of a running lumosim is refused with a message before it touches anything.
// (Unrefused, the lumokeys "£" below deleted the files the running machine appends to, and
// its tape was lost.)
TEST(TwoMachines, ASecondInTheSameFolderIsRefusedAndTheFirstGoesOn) {
    LUMO_E2E_REQUIRE_TMUX();
    MachineFolder folder;
    Session first(Program::lumosim, folder);
    wait_for_machine(first);

    folder.write("script.txt", "\xC2\xA3 t");  // "£", then the total reset
    std::string command = "cd '" + folder.machine().string() + "' && timeout -k 5 20 '" +
                          LUMO_BIN_DIR + "/lumokeys' < script.txt > keys.out 2> keys.err";
    int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    EXPECT_NE(folder.read("keys.err").find("already"), std::string::npos)
        << folder.read("keys.err");
    EXPECT_TRUE(folder.read("keys.out").empty()) << "no state from a refused lumokeys";

    {
        Session second(Program::lumosim, folder);
        PaneState st = second.wait_for_exit();
        ASSERT_TRUE(st.exit_status.has_value());
        EXPECT_EQ(*st.exit_status, 1);
        EXPECT_FALSE(st.alternate_screen);
        EXPECT_NE(second.text_dump().find("already"), std::string::npos) << second.text_dump();
    }

    first.click('1', tape_row_14_is(" 1    "));
    first.click('+', tape_row_14_is("1   +"));
    first.click_quick('O', [](const ScreenCells&) { return true; });
    EXPECT_EQ(*first.wait_for_exit().exit_status, 0);
    EXPECT_EQ(lines_of(folder.read("lumo.prn")), std::vector<std::string>{tape_line("1   +")});
}

TEST(Resize, BelowTheMachineShowsAMessageAndBackShowsTheMachine) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    wait_for_machine(s);
    s.click('1', tape_row_14_is(" 1    "));
    s.resize(20, 70);
    s.wait_for("the message about the window size", [&](const ScreenCells&) {
        std::string text = s.text_dump();
        return text.find("80 x 25") != std::string::npos && text.find("Timer") == std::string::npos;
    });
    s.resize(25, 80);
    ScreenCells c = s.wait_for("the machine again", [](const ScreenCells& now) {
        return timer_shown(now) && tape_text(now, 14) == tape_line(" 1    ");
    });
    EXPECT_TRUE(ready_light_is(c, ready_bright));
    s.click('+', tape_row_14_is("1   +"));  // and it still takes clicks
}

TEST(Resize, TheMessageIsCentredAndSaysHowToQuit) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    wait_for_machine(s);
    s.resize(20, 70);
    const std::string first = "Finestra troppo piccola: servono 80 x 25 caratteri";
    const std::string last = "Allargare la finestra, oppure Ctrl-C per uscire";
    s.wait_for("the message about the window size",
               [&](const ScreenCells&) { return s.text_dump().find(last) != std::string::npos; });
    std::vector<std::string> rows = lines_of(s.text_dump());
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows[8].find(first), (70 - first.size()) / 2) << s.text_dump();
    EXPECT_EQ(rows[9].find("(ora 70 x 20)"), (70 - 13) / 2) << s.text_dump();
    EXPECT_EQ(rows[10].find(last), (70 - last.size()) / 2) << s.text_dump();
    s.key("C-c");
    PaneState st = s.wait_for_exit();
    EXPECT_EQ(st.exit_status, 0);
    EXPECT_EQ(s.folder().read("lumo.inf"), " 2 \r\nOFF\r\nOFF\r\nUNLOCK\r\n");
}

// lumosim under another TERM than the harness's, in a machine folder of its own. A shell
// writes "ended N" (the exit status) where the program left the cursor, and stays (a Ctrl-C
// for the program does not end it).
struct OtherTerminal {
    MachineFolder folder;
    lumo::test::TmuxSession tmux;
    explicit OtherTerminal(const std::string& term) {
        lumo::test::TmuxOptions options;
        options.term = term;
        // Under the sanitizers: whole allocation stacks, so that the leak of ncurses' console
        // mouse (TERM=linux) is known by tests/lsan.supp; nothing else changes.
        options.env["ASAN_OPTIONS"] = "fast_unwind_on_malloc=0";
        std::vector<std::string> argv = {"/bin/sh", "-c",
                                         "trap : INT; \"$0\"; echo \"ended $?\"; exec sleep 600",
                                         LUMO_BIN_DIR "/lumosim"};
        if (!tmux.start(argv, folder.machine().string(), options))
            throw std::runtime_error("tmux could not start lumosim");
    }
    // The pane's rows once the program has ended, and the row (from 1) of the shell's line.
    std::vector<std::string> rows_after_end(int& ended_row) {
        if (!tmux.wait_for_text("ended ", std::chrono::seconds(10)))
            throw std::runtime_error("the program did not end:\n" + tmux.screen().text());
        std::vector<std::string> rows = lines_of(tmux.screen().text());
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].rfind("ended ", 0) == 0) ended_row = static_cast<int>(i) + 1;
        return rows;
    }
};

struct OneScreenCase {
    const char* name;
    const char* term;  // no second screen to go back to
    bool mouse;        // ended by the right button, else by Ctrl-C
};

class OneScreenTerminal : public ::testing::TestWithParam<OneScreenCase> {};

// vt100 pads its clear with a delay ("$<50>"), which the terminal must never see as text.
TEST_P(OneScreenTerminal, IsLeftClearedWithTheCursorAtTheTop) {
    LUMO_E2E_REQUIRE_TMUX();
    const OneScreenCase& c = GetParam();
    OtherTerminal run(c.term);
    ASSERT_TRUE(run.tmux.wait_for_text("Timer", std::chrono::seconds(10), 25))
        << run.tmux.screen().text();
    if (c.mouse)
        run.tmux.press(12, 45, 2);  // held: the right button ends the program once it looks
    else
        run.tmux.key("C-c");
    int ended = 0;
    std::vector<std::string> rows = run.rows_after_end(ended);
    EXPECT_EQ(ended, 1) << run.tmux.screen().text();
    EXPECT_EQ(rows[0].substr(0, 8), "ended 0 ");
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].find_first_not_of(' '), std::string::npos) << "row " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Terminals, OneScreenTerminal,
                         ::testing::Values(OneScreenCase{"linux", "linux", true},
                                           OneScreenCase{"vt100", "vt100", false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(UnknownTerminal, IsSaidToBeUnknown) {
    LUMO_E2E_REQUIRE_TMUX();
    OtherTerminal run("no-such-terminal");
    int ended = 0;
    std::vector<std::string> rows = run.rows_after_end(ended);
    ASSERT_GT(ended, 1);
    EXPECT_EQ(rows[static_cast<std::size_t>(ended - 1)].substr(0, 8), "ended 1 ");
    std::string said;  // the message's rows run on
    for (int i = 0; i + 1 < ended; ++i) said += rows[static_cast<std::size_t>(i)];
    EXPECT_EQ(said.rfind("lumosim: the terminal type \"no-such-terminal\" (TERM) is unknown", 0),
              0u)
        << said;
    EXPECT_EQ(said.find("mouse"), std::string::npos) << said;
}

}  // namespace
}  // namespace lumo::e2e
