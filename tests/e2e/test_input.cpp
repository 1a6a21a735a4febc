// Clicks as fast as a hand gives them, a held button, clicks during a run, and the machine
// worked from the PC keyboard alone, also on a terminal that reports no mouse.
#include <gtest/gtest.h>

#include <thread>

#include "tests/e2e/e2e_support.hpp"

namespace lumo::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// 12.5 x 3 with two decimals. The 19 blanks, the 8 characters of "37.50  A" and the diamond make
// 28 columns, the full width of a tape row.
const std::string product_line = std::string(19, ' ') + "37.50  A" + key_diamond;
// What "12.5 + 3 x" puts in lumo.prn, clicked one key at a time (Calculation tests).
const std::vector<std::string> calculation_lines = {tape_line("12.5   +"), tape_line(" 3   x"),
                                                    tape_line(product_line)};

// The condition ignores the screen it is given and reads the file afresh at each poll. It keeps a
// reference to the session, so it must not outlive it. More lines than asked also satisfy it, so
// tests that need exact contents compare them afterwards.
Session::Condition print_file_has(Session& s, std::size_t lines) {
    return [&s, lines](const ScreenCells&) {
        return lines_of(s.folder().read("lumo.prn")).size() >= lines;
    };
}

TEST(Input, ClicksEightASecondLoseNothing) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    wait_for_machine(s);
    for (char key : std::string("12.5+3x")) {
        s.tap(s.keys().cell_of(key));
        // 125 ms is eight clicks a second. Nothing waits for the screen between clicks, so a key
        // lost or taken twice shows up in the final comparison.
        std::this_thread::sleep_for(125ms);
    }
    s.wait_for("three lines in lumo.prn", print_file_has(s, 3));
    s.wait_for("the product on the tape", tape_row_14_is(product_line));
    EXPECT_EQ(lines_of(s.folder().read("lumo.prn")), calculation_lines);
}

// Held for about 2 s, the key is taken once and again after every 0.4 s pause: never faster.
TEST(Input, AHeldKeyRepeatsEveryPauseAndNoFaster) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    wait_for_machine(s);
    CellPos seven = s.keys().cell_of('7');
    // Counts the 7s that follow the blank in column 1 of the bottom tape row: in " 777   " the
    // first other character is at index 3 + 1 = 4, giving 3. A blank row gives 1 - 1 = 0, and the
    // npos test keeps a row without an end from yielding a huge count.
    auto sevens = [](const ScreenCells& c) {
        std::string t = tape_text(c, 14);
        std::size_t end = t.find_first_not_of('7', 1);
        return t[0] == ' ' && end != std::string::npos ? end - 1 : 0;
    };
    auto pressed = Clock::now();
    s.press(seven);
    std::vector<Clock::time_point> taken;
    for (std::size_t seen = 0; Clock::now() - pressed < 2000ms;) {
        std::size_t now = sevens(s.screen());
        // Each new 7 gets the time it was first seen on a capture, not the time the machine took
        // it.
        for (; seen < now; ++seen) taken.push_back(Clock::now());
        std::this_thread::sleep_for(10ms);
    }
    s.release(seven);
    auto held = Clock::now() - pressed;
    // Longer than one 0.4 s pause, so that a key taken just before the release is on the tape
    // before the count.
    std::this_thread::sleep_for(600ms);
    std::size_t keys = sevens(s.screen());
    ASSERT_GE(keys, 3u) << s.text_dump();
    // The division drops the remainder: held for 2.05 s gives 5 repeats, so at most 6 keys with
    // the first one.
    EXPECT_LE(keys, 1 + static_cast<std::size_t>(held / 400ms))
        << "one key, then at most one for each 0.4 s held";
    for (std::size_t i = 1; i < taken.size(); ++i) {
        auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(taken[i] - taken[i - 1]);
        // Seen through screen captures, which may come late under load; 0.4 s apart at the
        // machine.
        EXPECT_GE(gap.count(), 300) << "repeat " << i;
    }
    // Again longer than a pause: a machine that missed the release would add another 7 in this
    // time.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(sevens(s.screen()), keys) << "no key after the release";
}

TEST(Input, AClickDuringARunDoesNothingAfterItStops) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    wait_for_machine(s);
    // The loop AV + V, recorded from the keyboard, run from a click on V.
    s.key("F7");
    s.type("av+v");
    s.key("F7");
    s.type("1");
    s.wait_for("the recording off and 1 keyed", [](const ScreenCells& c) {
        return c.text(14, 39, 3) == "OFF" && tape_text(c, 14) == tape_line(" 1    ");
    });
    std::this_thread::sleep_for(500ms);
    // The dim light proves that the run has started. Without that wait, the 5 and + below could be
    // taken as ordinary keys.
    s.click(
        'V', [](const ScreenCells& c) { return ready_light_is(c, ready_dim); }, "the run");
    s.tap(s.keys().cell_of('5'));
    s.tap(s.keys().cell_of('+'));
    std::this_thread::sleep_for(200ms);
    s.key("Escape");
    ScreenCells stopped = s.wait_for(
        "the run stopped", [](const ScreenCells& c) { return ready_light_is(c, ready_bright); });
    // Screen and file are both noted once the light is bright again. The wait that follows gives a
    // click kept back during the run time to act, and it would then change the tape or the file.
    std::string print_file = s.folder().read("lumo.prn");
    std::this_thread::sleep_for(1200ms);
    EXPECT_EQ(tape_text(s.screen(), 14), tape_text(stopped, 14));
    EXPECT_EQ(s.folder().read("lumo.prn"), print_file);
}

TEST(Input, TheKeyboardAloneCalculatesAndRunsAProgram) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    wait_for_machine(s);
    s.type("12.5+3x");
    s.wait_for("three lines in lumo.prn", print_file_has(s, 3));
    EXPECT_EQ(lines_of(s.folder().read("lumo.prn")), calculation_lines);

    // AZZERA TUTTO, then AV + A<diamond> S recorded and run with 5 in M.
    s.key("F12");
    s.key("F7");
    s.type("av+a");
    // Enter stands for the diamond key, completing the step listed below as 003.
    s.key("Enter");
    s.type("s");
    s.key("F7");
    s.type("5v");
    const std::string result = std::string(20, ' ') + "5.00  A" + key_diamond;
    s.wait_for("the program's result", tape_row_14_is(result));
    std::vector<std::string> lines = lines_of(s.folder().read("lumo.prn"));
    // Also guards the iterator arithmetic below, which needs six lines: four listed steps, the
    // line of the jump key V, which is not compared, and the result.
    ASSERT_GE(lines.size(), 6u);
    const std::vector<std::string> listing = {tape_line("001  AV"), tape_line("002   +"),
                                              tape_line(std::string("003  A") + key_diamond),
                                              tape_line("004   S")};
    EXPECT_EQ(std::vector<std::string>(lines.end() - 6, lines.end() - 2), listing);
    EXPECT_EQ(lines.back(), tape_line(result));
    // The result is printed before step S ends the run, so the bright light has to be awaited
    // separately.
    s.wait_for("the machine idle", [](const ScreenCells& c) {
        return ready_light_is(c, ready_bright) && c.text(14, 39, 3) == "OFF";
    });
}

// The numeric keypad as a calculator's, in the terminal's application keypad mode: its / and
// * divide and multiply (the main keyboard's are the split key and clear), Enter prints and
// the point is the point. 10 to A, then 4 keypad-/ and 1.5 keypad-*: the tape of the machine
// keys 10 ↓ 4 ÷ 1.5 x A ♦, with A = 3.75 and no error.
TEST(Input, TheKeypadCalculates) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    wait_for_machine(s);
    s.wait_for("the application keypad asked for",
               [&](const ScreenCells&) { return s.pane_state().application_keypad; });
    for (const char* key : {"KP1", "KP0", "Down", "KP4", "KP/", "KP1", "KP.", "KP5", "KP*"})
        s.key(key);
    s.type("a");
    s.key("KPEnter");
    const std::string result = std::string(20, ' ') + "3.75  A" + key_diamond;
    s.wait_for("the result on the tape", tape_row_14_is(result));
    EXPECT_EQ(s.folder().read("lumo.prn"), lumokeys_print_file("10↓4÷1.5xA♦"));
    EXPECT_TRUE(error_light_is(s.screen(), error_dim));
    s.key("F10");
    EXPECT_FALSE(s.wait_for_exit().application_keypad) << "the keypad sends digits again";
}

TEST(Input, ATerminalWithoutMouseReportingWorksFromTheKeyboard) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim, 25, 80, "vt220");
    ScreenCells c = s.wait_for("the machine and its notice", [](const ScreenCells& m) {
        return timer_shown(m) && m.text(10, 60, 21) == "mouse non disponibile";
    });
    EXPECT_EQ(c.text(11, 60, 21), " tastiera, F1 = aiuto");
    EXPECT_FALSE(s.pane_state().mouse_reporting);
    s.type("2+3x");
    s.wait_for("three lines in lumo.prn", print_file_has(s, 3));
    // 2 is added to an empty A, then multiplied by 3: 6.00.
    EXPECT_EQ(lines_of(s.folder().read("lumo.prn")).back(),
              tape_line(std::string(20, ' ') + "6.00  A" + key_diamond));
    s.key("F1");
    s.wait_for("help page 1", [](const ScreenCells& m) { return m.text(1, 2, 5) == "AIUTO"; });
    s.type("q");
    // The machine must be back before F10 is sent, or the help page could receive the key instead.
    s.wait_for("the machine again", [](const ScreenCells& m) { return timer_shown(m); });
    s.key("F10");
    PaneState end = s.wait_for_exit();
    EXPECT_EQ(end.exit_status, 0);
    EXPECT_TRUE(s.folder().exists("lumo.inf"));
}

}  // namespace
}  // namespace lumo::e2e
