// SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE and SIGSTKFLT (each signal whose
// default is to end the program and that says nothing went wrong inside it) end lumosim as the
// key O does, whatever
// it is doing: idle, running a program, showing a help page or the memory screen, asking for a
// card number, or waiting for the text editor; unlike the key O they keep the machine, the
// main screen's tape included, in lumo.sta for the next start. Afterwards the
// terminal is back in line mode on the normal screen, lumo.inf holds the settings, lumo.prn holds
// every line the tape printed, lumodbg.prn every trace line (whole, although the trace is buffered
// while a program runs), and no lumo.$$$ is left behind. Ctrl-\ and Ctrl-S on the keyboard
// neither end the machine nor freeze its screen.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "tests/e2e/faults_support.hpp"

namespace lumo::e2e {
namespace {

enum class Moment { idle, running, help, memory, card_dialog, editor };

struct SignalCase {
    const char* name;
    int signal;
    Moment when;
};

const SignalCase signal_cases[] = {
    {"TermIdle", SIGTERM, Moment::idle},
    {"IntIdle", SIGINT, Moment::idle},
    {"HupIdle", SIGHUP, Moment::idle},
    {"TermRunning", SIGTERM, Moment::running},
    {"IntRunning", SIGINT, Moment::running},
    {"HupRunning", SIGHUP, Moment::running},
    {"TermOnHelp", SIGTERM, Moment::help},
    {"IntOnHelp", SIGINT, Moment::help},
    {"HupOnHelp", SIGHUP, Moment::help},
    {"TermOnMemory", SIGTERM, Moment::memory},
    {"IntOnMemory", SIGINT, Moment::memory},
    {"HupOnMemory", SIGHUP, Moment::memory},
    {"TermOnCardDialog", SIGTERM, Moment::card_dialog},
    {"HupOnCardDialog", SIGHUP, Moment::card_dialog},
    {"TermInTheEditor", SIGTERM, Moment::editor},
    {"HupInTheEditor", SIGHUP, Moment::editor},
    {"QuitIdle", SIGQUIT, Moment::idle},
    {"Usr1Idle", SIGUSR1, Moment::idle},
    {"Usr2Idle", SIGUSR2, Moment::idle},
    {"QuitRunning", SIGQUIT, Moment::running},
    {"Usr1OnMemory", SIGUSR1, Moment::memory},
    {"QuitInTheEditor", SIGQUIT, Moment::editor},
    // Ending the program by default too: a broken pipe and the coprocessor's stack fault.
    {"PipeIdle", SIGPIPE, Moment::idle},
    {"PipeRunning", SIGPIPE, Moment::running},
    {"StackFaultIdle", SIGSTKFLT, Moment::idle},
    {"StackFaultOnHelp", SIGSTKFLT, Moment::help},
};

constexpr std::size_t trace_line_length = 94;

// Counts whole lines (CR LF ended) and says whether anything follows the last one.
std::size_t whole_lines(const std::string& text, bool& torn) {
    std::size_t n = 0, at = 0;
    for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) ++n;
    torn = at != text.size();
    return n;
}

// The first line of the text whose length is not `length` (CR LF aside), or "".
std::string line_not_of_length(const std::string& text, std::size_t length) {
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        if (end - at != length) return text.substr(at, end - at);
    return "";
}

// 1 + : one black operand line on the tape, in lumo.prn at once.
void print_one_line(Session& s) {
    s.click('1', [](const ScreenCells& c) { return tape_text(c, 14) == tape_line(" 1    "); });
    s.click('+');
}

void open_help(Session& s) {
    fs::path page = s.folder().machine() / "schermi" / "lumohlp1.bld";
    s.click('\\', [&s, page](const ScreenCells& c) {
        CellPos m = s.mouse();
        return picture_differences(c, page, {{m.row, m.row, m.col, m.col}}).empty();
    });
}

void open_memory_screen(Session& s) {
    s.click('@',
            [](const ScreenCells& c) { return c.text(24, 3, 22) == "Instruction Pointer : "; });
}

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

// The card dialog waits for the card number on the PC keyboard.
void open_card_dialog(Session& s) {
    s.click(';', [](const ScreenCells& c) { return c.text(16, 26, 12) == "Num. scheda:"; });
}

// A stand-in editor that says it runs and takes two seconds: the signal comes meanwhile, and
// the machine ends once the editor has.
fs::path write_slow_editor(MachineFolder& folder) {
    fs::path editor = folder.root() / "editor.sh";
    std::ofstream(editor) << "#!/bin/sh\ntouch '" << (folder.root() / "editing").string()
                          << "'\nsleep 2\n";
    fs::permissions(editor, fs::perms::owner_all);
    return editor;
}

void start_the_editor(Session& s) {
    CellPos at = s.keys().cell_of('$');
    s.press(at);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(s.folder().root() / "editing") &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    s.release(at);
    ASSERT_TRUE(fs::exists(s.folder().root() / "editing")) << "the editor did not start";
}

class StopSignals : public ::testing::TestWithParam<SignalCase> {};

TEST_P(StopSignals, EndTheProgramWithTerminalAndFilesWhole) {
    LUMO_E2E_REQUIRE_TMUX();
    const SignalCase& c = GetParam();
    MachineFolder folder;
    // The tmux server, and so the pane, takes the test's environment.
    if (c.when == Moment::editor) ::setenv("VISUAL", write_slow_editor(folder).c_str(), 1);
    // A setting of 3 in a short lumo.inf: the shutdown writes it out whole.
    folder.write("lumo.inf", "3\r\n");
    Session s(Program::lumosim, folder);
    wait_for_machine(s);
    pid_t pid = lumosim_in(s.folder().machine());
    ASSERT_GT(pid, 0);
    std::string tty = terminal_of(pid);
    ASSERT_EQ(tty.rfind("/dev/", 0), 0u) << tty;

    std::uintmax_t trace_before = 0;
    ScreenCells last_seen = s.screen();
    if (c.when == Moment::running) {
        record_counting_loop(s);
        run_counting_loop(s, 3);
        // The trace's size on the disk now: what the signal must not lose (a run writes fast,
        // so nothing slow stands between here and the signal).
        trace_before = fs::file_size(s.folder().machine() / "lumodbg.prn");
        last_seen = s.screen();
    } else {
        print_one_line(s);
        last_seen = s.screen();
        if (c.when == Moment::help) open_help(s);
        if (c.when == Moment::memory) open_memory_screen(s);
        if (c.when == Moment::card_dialog) open_card_dialog(s);
        if (c.when == Moment::editor) start_the_editor(s);
        if (c.when != Moment::idle) {
            ASSERT_TRUE(s.folder().exists("lumo.$$$")) << "the screen was saved";
        }
    }
    s.signal(c.signal);
    PaneState st = s.wait_for_exit();

    ASSERT_TRUE(st.exit_status.has_value());
    EXPECT_EQ(*st.exit_status, 0);
    EXPECT_FALSE(st.alternate_screen) << "the normal screen is back";
    EXPECT_FALSE(st.mouse_reporting) << "the terminal no longer reports the mouse";
    EXPECT_TRUE(st.cursor_visible) << "the cursor is shown again";
    EXPECT_FALSE(st.application_keypad) << "the keypad sends digits again";
    expect_line_mode(tty);
    EXPECT_FALSE(s.folder().exists("lumo.$$$")) << "the screen save is gone";
    EXPECT_EQ(s.folder().read("lumo.inf"), " 3 \r\nOFF\r\nOFF\r\nUNLOCK\r\n")
        << "the settings are saved as the key O saves them";

    std::string kept = s.folder().read("lumo.sta");
    EXPECT_EQ(kept.rfind("lumo state 1\r\n", 0), 0u) << "the machine is kept";
    if (c.when != Moment::running) {
        std::string row = "\r\ntape 14 70 |" + tape_text(last_seen, 14) + "|\r\n";
        EXPECT_NE(kept.find(row), std::string::npos) << "the main screen's tape\n" << kept;
    }

    std::string print_file = s.folder().read("lumo.prn");
    bool torn = false;
    whole_lines(print_file, torn);
    EXPECT_FALSE(torn) << "lumo.prn ends with a whole line";
    std::vector<std::string> printed = lines_of(print_file);
    if (c.when != Moment::running) {
        ASSERT_FALSE(printed.empty());
        EXPECT_EQ(printed.back(), tape_text(last_seen, 14)) << "the line on the tape is printed";
        return;
    }
    std::vector<long> values = printed_a_values(printed);
    ASSERT_FALSE(values.empty());
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(values[i], static_cast<long>(i + 1)) << "print line " << i + 1 << " of the run";
    std::vector<long> shown = shown_a_values(last_seen);
    ASSERT_FALSE(shown.empty());
    EXPECT_GE(values.back(), shown.back()) << "every line on the tape is in lumo.prn";

    std::string trace = s.folder().read("lumodbg.prn");
    std::size_t trace_after = whole_lines(trace, torn);
    EXPECT_FALSE(torn) << "the last trace line is whole";
    EXPECT_GE(trace.size(), trace_before);
    // The jump lands after AV, so each pass traces +, A♦ and V: the k-th value is printed by
    // the step of trace line 3 (k - 1) + 2.
    EXPECT_GE(trace_after, 3 * (values.size() - 1) + 2) << "trace lines buffered at the signal";
    EXPECT_EQ(line_not_of_length(trace, trace_line_length), "") << "every trace line is whole";
}

INSTANTIATE_TEST_SUITE_P(Moments, StopSignals, ::testing::ValuesIn(signal_cases),
                         [](const auto& p) { return std::string(p.param.name); });

// Ctrl-\ and Ctrl-S are keys the machine passes over: after them it still answers a click.
TEST(ControlKeys, NeitherEndNorFreezeTheMachine) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    wait_for_machine(s);
    s.key("C-\\");
    s.key("C-s");
    s.click('1', tape_row_14_is(" 1    "), "the digit on the tape after Ctrl-\\ and Ctrl-S");
    EXPECT_FALSE(s.pane_state().dead);
    s.click_quick('O', [](const ScreenCells&) { return true; });
    EXPECT_EQ(*s.wait_for_exit().exit_status, 0);
}

}  // namespace
}  // namespace lumo::e2e
