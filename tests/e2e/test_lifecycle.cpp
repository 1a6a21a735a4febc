// How the machine ends and comes back: the right button or the key O save the settings and
// restore the terminal, a second start shows them; SIGTERM during a run keeps every printed
// line; a window too small for the machine shows a message until it grows again.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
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

}  // namespace
}  // namespace lumo::e2e
