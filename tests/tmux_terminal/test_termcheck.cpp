// The terminal back end in a real terminal: termcheck runs in tmux, events are injected the
// way a terminal sends them, and what it logs and draws is read back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/cp437.hpp"
#include "terminal/terminal_colours.hpp"
#include "terminal/terminal_frame.hpp"
#include "tests/harness/tmux_session.hpp"

namespace lumo::test {
namespace {

using capture::Cell;
using capture::Colour;
using capture::Screen;

using namespace std::chrono_literals;

const std::string termcheck = LUMO_BIN_DIR "/termcheck";
// Generous: the whole suite may be running beside these tests. Waits poll, so a pass is quick.
constexpr auto patience = 10s;

// termcheck draws its pattern and the status row in one frame. The status row says "ready"
// only until the first event replaces it (the mouse status, 50 ms later), which a loaded
// machine may do before the test looks; any status at all means the frame is there.
bool wait_drawn(TmuxSession& t) {
    return t.wait_until([&] { return t.row_text(21).find_first_not_of(' ') != std::string::npos; },
                        patience);
}

class Termcheck : public ::testing::Test {
  protected:
    std::string folder;
    TmuxSession tmux;

    void SetUp() override {
        if (!TmuxSession::tmux_available()) GTEST_SKIP() << "tmux is not installed";
        folder = make_temp_folder("lumo-termcheck");
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override { remove_folder(folder); }

    std::string log() { return read_text_file(folder + "/termcheck.log"); }
    bool logged(const std::string& line) {
        return ("\n" + log()).find("\n" + line + "\n") != std::string::npos;
    }
    bool wait_logged(const std::string& line) {
        return tmux.wait_until([&] { return logged(line); }, patience);
    }
    void start(const TmuxOptions& options = {}, std::vector<std::string> argv = {}) {
        if (argv.empty()) argv = {termcheck};
        ASSERT_TRUE(tmux.start(argv, folder, options));
        ASSERT_TRUE(wait_logged("ready")) << log();
        ASSERT_TRUE(wait_drawn(tmux)) << tmux.screen().text();
    }
    bool wait_dead() {
        return tmux.wait_until([&] { return tmux.ended(); }, patience);
    }
    // The terminal as the shell gets it back: normal screen, no mouse reports.
    void expect_terminal_restored() {
        EXPECT_EQ(tmux.pane_format("#{alternate_on}"), "0");
        EXPECT_EQ(tmux.pane_format("#{mouse_any_flag}"), "0");
        EXPECT_EQ(tmux.pane_format("#{mouse_all_flag}"), "0");
    }
};

Colour expected_colour(int vga) {
    return Colour::index(terminal_colour(vga, ColourMode::indexed256, 256));
}

TEST_F(Termcheck, AsksForMotionReports) {
    start();
    EXPECT_TRUE(tmux.mouse_all_motion());
}

TEST_F(Termcheck, ShowsEveryGlyph) {
    start();
    Screen s = tmux.screen();
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE("byte " + std::to_string(b));
        const Cell& c = s.at(3 + b / 32, 2 + b % 32);
        EXPECT_EQ(c.glyph, std::string(cp437_glyph(static_cast<std::uint8_t>(b))));
        EXPECT_EQ(c.fg, expected_colour(7));
        EXPECT_EQ(c.bg, expected_colour(0));
    }
}

TEST_F(Termcheck, ShowsEveryAttributeAndTheMouseCursor) {
    start();
    Screen s = tmux.screen();
    // The reset leaves the pointer at row 13, column 41: there the cursor inverts the colours.
    for (int a = 0; a < 256; ++a) {
        int row = 3 + a / 16, col = 40 + 2 * (a % 16);
        for (int cell = 0; cell < 2; ++cell) {
            SCOPED_TRACE("attribute " + std::to_string(a) + " cell " + std::to_string(cell));
            int shown =
                row == 13 && col + cell == 41 ? mouse_cursor_attr(static_cast<std::uint8_t>(a)) : a;
            const Cell& c = s.at(row, col + cell);
            EXPECT_EQ(c.glyph, cell == 0 ? "\u2666" : "x");
            EXPECT_EQ(capture::describe(c.fg), capture::describe(expected_colour(shown & 15)));
            EXPECT_EQ(capture::describe(c.bg), capture::describe(expected_colour(shown >> 4)));
        }
    }
}

TEST_F(Termcheck, CursorFollowsThePointerWithoutTouchingTheScreen) {
    start();
    tmux.move(4, 40);  // attribute 16: black on blue, shown inverted
    ASSERT_TRUE(wait_logged("mouse 4 40 0")) << log();
    ASSERT_TRUE(tmux.wait_until([&] { return tmux.screen().at(13, 41).bg == expected_colour(10); },
                                patience));
    Screen s = tmux.screen();
    EXPECT_EQ(s.at(4, 40).fg, expected_colour(7));
    EXPECT_EQ(s.at(4, 40).bg, expected_colour(6));
}

struct TerminalCase {
    const char* term;
    ColourMode mode;
    int colors, pairs;
};

// The SGR encoding is asked for on every kind of terminal, and tmux gives it to all.
const TerminalCase terminal_cases[] = {
    {"tmux-256color", ColourMode::indexed256, 256, 0x10000},
    {"xterm-256color", ColourMode::changeable, 256, 0x10000},
    {"screen", ColourMode::eight, 8, 64},
    {"xterm", ColourMode::eight, 8, 64},
    {"xterm-mono", ColourMode::monochrome, 0, 0},
};

// What tmux holds for a cell drawn in attribute a on a terminal of that kind.
Cell expected_cell(std::uint8_t a, const TerminalCase& t) {
    CellStyle style = style_for(a, t.mode, t.colors);
    int pair = pair_number(pair_key(a, t.mode), t.mode, t.pairs);
    CellStyle colours =
        style_for(key_attr(pair_key_of(pair, t.mode, t.pairs), t.mode), t.mode, t.colors);
    Cell c;
    if (t.mode != ColourMode::monochrome) {
        c.fg = Colour::index(colours.fg);
        c.bg = Colour::index(colours.bg);
    }
    c.bold = style.bold;
    c.reverse = style.reverse;
    return c;
}

TEST_F(Termcheck, ColoursAndMouseOnEveryKindOfTerminal) {
    for (const auto& t : terminal_cases) {
        SCOPED_TRACE(t.term);
        TmuxSession session;
        std::string dir = make_temp_folder("lumo-termcheck-kind");
        TmuxOptions options;
        options.term = t.term;
        ASSERT_TRUE(session.start({termcheck}, dir, options));
        ASSERT_TRUE(wait_drawn(session)) << read_text_file(dir + "/termcheck.log");
        EXPECT_TRUE(session.mouse_sgr());
        Screen s = session.screen();
        for (int a = 0; a < 256; ++a) {
            int row = 3 + a / 16, col = 40 + 2 * (a % 16) + 1;
            if (row == 13 && col == 41) continue;  // under the mouse cursor
            SCOPED_TRACE("attribute " + std::to_string(a));
            Cell want = expected_cell(static_cast<std::uint8_t>(a), t);
            const Cell& got = s.at(row, col);
            EXPECT_EQ(capture::describe(got.fg), capture::describe(want.fg));
            EXPECT_EQ(capture::describe(got.bg), capture::describe(want.bg));
            EXPECT_EQ(got.bold, want.bold);
            EXPECT_EQ(got.reverse, want.reverse);
        }
        session.click(7, 33);
        EXPECT_TRUE(session.wait_until(
            [&] {
                return read_text_file(dir + "/termcheck.log").find("mouse 7 33 1\n") !=
                       std::string::npos;
            },
            patience))
            << read_text_file(dir + "/termcheck.log");
        // Ended before its folder goes: a log line written while the folder is being removed
        // would leave it behind.
        session.kill(SIGTERM);
        EXPECT_TRUE(session.wait_until([&] { return session.ended(); }, patience));
        remove_folder(dir);
    }
}

TEST_F(Termcheck, UnknownTerminalGivesAMessage) {
    TmuxOptions options;
    options.term = "no-such-terminal";
    ASSERT_TRUE(tmux.start({termcheck}, folder, options));
    ASSERT_TRUE(wait_dead());
    EXPECT_TRUE(logged("error unknown terminal type: no-such-terminal")) << log();
    EXPECT_EQ(tmux.exit_status(), 1);
}

struct MouseCase {
    const char* name;
    int row, col, button;
    const char* down;  // what the log shows while the button is down
};

const MouseCase mouse_cases[] = {
    {"left click", 5, 10, 0, "mouse 5 10 1"},
    {"right click", 20, 70, 2, "mouse 20 70 2"},
    {"top left corner", 1, 1, 0, "mouse 1 1 1"},
    {"bottom right corner", 25, 80, 0, "mouse 25 80 1"},
};

TEST_F(Termcheck, ClicksArriveAsTheirCellAndButton) {
    start();
    for (const auto& c : mouse_cases) {
        SCOPED_TRACE(c.name);
        tmux.click(c.row, c.col, c.button);
        std::string up = "mouse " + std::to_string(c.row) + " " + std::to_string(c.col) + " 0";
        EXPECT_TRUE(wait_logged(c.down)) << log();
        EXPECT_TRUE(wait_logged(up)) << log();
    }
}

TEST_F(Termcheck, HeldButtonStaysDownWhileDragging) {
    start();
    tmux.press(8, 3);
    ASSERT_TRUE(wait_logged("mouse 8 3 1")) << log();
    tmux.drag(8, 9);
    ASSERT_TRUE(wait_logged("mouse 8 9 1")) << log();
    tmux.release(8, 9);
    ASSERT_TRUE(wait_logged("mouse 8 9 0")) << log();
}

struct KeyCase {
    const char* name;
    bool literal;
    const char* sent;
    const char* logged;
};

const KeyCase key_cases[] = {
    {"digit", true, "7", "key 55"},
    {"pound sign as its code-page byte", true, "\xC2\xA3", "key 156"},
    {"Enter", false, "Enter", "key 13"},
    {"Backspace", false, "BSpace", "key 8"},
    {"Esc", false, "Escape", "key 27"},
    {"up", false, "Up", "key 0 72"},
    {"down", false, "Down", "key 0 80"},
    {"left", false, "Left", "key 0 75"},
    {"right", false, "Right", "key 0 77"},
    {"End", false, "End", "key 0 79"},
    {"Ins", false, "IC", "key 0 82"},
    {"Del", false, "DC", "key 0 83"},
};

TEST_F(Termcheck, KeysArriveAsThePcKeyboardGaveThem) {
    start();
    for (const auto& k : key_cases) {
        SCOPED_TRACE(k.name);
        if (k.literal)
            tmux.keys(k.sent);
        else
            tmux.key(k.sent);
        EXPECT_TRUE(wait_logged(k.logged)) << log();
    }
}

TEST_F(Termcheck, QuitRestoresTheTerminal) {
    start();
    tmux.keys("q");
    ASSERT_TRUE(wait_dead());
    EXPECT_TRUE(logged("quit"));
    EXPECT_EQ(tmux.exit_status(), 0);
    expect_terminal_restored();
}

struct SignalCase {
    const char* name;
    int signal;
    bool clean;  // the program hears of it and ends by itself
};

// Every signal whose default action ends a program: those a program can take as a request to
// stop are heard, the others (a fault, a trap) end it once the terminal is restored.
const SignalCase signal_cases[] = {
    {"SIGTERM", SIGTERM, true},   {"SIGINT", SIGINT, true},       {"SIGHUP", SIGHUP, true},
    {"SIGQUIT", SIGQUIT, true},   {"SIGUSR1", SIGUSR1, true},     {"SIGUSR2", SIGUSR2, true},
    {"SIGALRM", SIGALRM, true},   {"SIGVTALRM", SIGVTALRM, true}, {"SIGPROF", SIGPROF, true},
    {"SIGXCPU", SIGXCPU, true},   {"SIGPWR", SIGPWR, true},       {"SIGIO", SIGIO, true},
    {"SIGRTMIN", SIGRTMIN, true}, {"SIGSEGV", SIGSEGV, false},    {"SIGABRT", SIGABRT, false},
    {"SIGBUS", SIGBUS, false},    {"SIGFPE", SIGFPE, false},      {"SIGILL", SIGILL, false},
    {"SIGTRAP", SIGTRAP, false},  {"SIGSYS", SIGSYS, false},
};

TEST_F(Termcheck, EveryWayOutRestoresTheTerminal) {
    for (const auto& c : signal_cases) {
        SCOPED_TRACE(c.name);
        TmuxSession session;
        std::string dir = make_temp_folder("lumo-termcheck-signal");
        // Through a shell, so that the terminal modes can be read after the program ends.
        std::string script =
            "'" + termcheck + "'; stty -a > stty.txt; echo done > done.txt; sleep 30";
        ASSERT_TRUE(session.start({"/bin/sh", "-c", script}, dir));
        ASSERT_TRUE(session.wait_until(
            [&] {
                return read_text_file(dir + "/termcheck.log").find("ready") != std::string::npos;
            },
            patience));
        ASSERT_TRUE(wait_drawn(session)) << session.screen().text();
        std::string started = read_text_file(dir + "/termcheck.log");
        ASSERT_EQ(started.rfind("pid ", 0), 0u) << started;
        ::kill(std::atoi(started.c_str() + 4), c.signal);
        ASSERT_TRUE(session.wait_until([&] { return !read_text_file(dir + "/done.txt").empty(); },
                                       patience));
        std::string log = read_text_file(dir + "/termcheck.log");
        if (c.clean) {
            EXPECT_NE(log.find("signal " + std::to_string(c.signal)), std::string::npos) << log;
        }
        std::string stty = read_text_file(dir + "/stty.txt");
        EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
        EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
        EXPECT_EQ(stty.find("-icanon"), std::string::npos) << stty;
        // Flow control and the quit character as the shell had them.
        EXPECT_NE(stty.find(" ixon"), std::string::npos) << stty;
        EXPECT_NE(stty.find("quit = ^\\;"), std::string::npos) << stty;
        EXPECT_EQ(session.pane_format("#{alternate_on}"), "0");
        EXPECT_EQ(session.pane_format("#{mouse_any_flag}"), "0");
        EXPECT_EQ(session.pane_format("#{cursor_flag}"), "1");
        EXPECT_EQ(session.pane_format("#{keypad_flag}#{keypad_cursor_flag}"), "00")
            << "the keypad sends its normal codes again";
        remove_folder(dir);
    }
}

// Ctrl-\\ and Ctrl-S are keys while the screen is ours: neither ends the program (SIGQUIT)
// nor stops its output (flow control) until Ctrl-Q.
TEST_F(Termcheck, QuitAndStopCharactersArriveAsKeys) {
    start();
    tmux.key("C-\\");
    EXPECT_TRUE(wait_logged("key 28")) << log();
    tmux.key("C-s");
    EXPECT_TRUE(wait_logged("key 19")) << log();
    tmux.keys("x");
    EXPECT_TRUE(wait_logged("key 120")) << log();
    EXPECT_TRUE(tmux.wait_for_text("key 120", patience)) << "the screen is still drawn";
    EXPECT_TRUE(tmux.alive());
}

TEST_F(Termcheck, SuspendComesBackInScreenMode) {
    start();
    std::string started = log();
    ASSERT_EQ(started.rfind("pid ", 0), 0u) << started;
    // As Ctrl-Z from a shell's job, then fg.
    const int pid = std::atoi(started.c_str() + 4);
    ::kill(pid, SIGTSTP);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(pid, SIGCONT);
    // Clicked only once the program has asked for its mouse modes again: a click tmux sends
    // before that comes in the old encoding, and the program rightly answers it by changing
    // modes.
    ASSERT_TRUE(tmux.wait_until(
        [&] { return tmux.pane_format("#{alternate_on}") == "1" && tmux.mouse_sgr(); }, patience));
    tmux.click(4, 4);
    EXPECT_TRUE(wait_logged("mouse 4 4 1")) << log();
    EXPECT_TRUE(tmux.wait_for_text("termcheck", patience, 1));
    EXPECT_EQ(tmux.pane_format("#{alternate_on}"), "1");
    EXPECT_TRUE(tmux.mouse_all_motion());
}

TEST_F(Termcheck, NoMouseOnATerminalWithoutMouseReporting) {
    TmuxOptions options;
    options.term = "vt100";
    ASSERT_TRUE(tmux.start({termcheck}, folder, options));
    ASSERT_TRUE(wait_dead());
    EXPECT_TRUE(logged("nomouse 0")) << log();
    EXPECT_EQ(tmux.exit_status(), 2);
}

TEST_F(Termcheck, SmallTerminalShowsAMessageLargeOneIsCentred) {
    start();
    tmux.resize(70, 20);
    ASSERT_TRUE(tmux.wait_for_text("80 x 25", patience)) << tmux.screen().text();
    tmux.resize(90, 31);
    ASSERT_TRUE(tmux.wait_for_text("termcheck", patience, 4)) << tmux.screen().text();
    Screen s = tmux.screen();
    EXPECT_EQ(s.at(4, 7).glyph, "t");  // row 1 at pane row 4, column 1 at pane column 6
    tmux.click(3 + 5, 5 + 10);
    EXPECT_TRUE(wait_logged("mouse 5 10 1")) << log();
}

TEST_F(Termcheck, EditCommandRunsTheEditorWithTheFileNames) {
    std::string editor = folder + "/fake-editor";
    // The editor runs where its UTF-8 copies are: what it writes goes to a named place.
    std::ofstream(editor) << "#!/bin/sh\necho \"$@\" > '" + folder + "/editor-args.txt'\n";
    chmod(editor.c_str(), 0755);
    TmuxOptions options;
    options.env["VISUAL"] = editor + " --wait";
    start(options);
    tmux.keys("e");
    ASSERT_TRUE(wait_logged("edit 0")) << log();
    EXPECT_EQ(read_text_file(folder + "/editor-args.txt"), "--wait schede/index lumo.prn\n");
    // Back in screen mode, with the screen drawn again and the mouse reporting motion.
    EXPECT_TRUE(tmux.wait_for_text("termcheck", patience, 1));
    EXPECT_EQ(tmux.pane_format("#{alternate_on}"), "1");
    EXPECT_TRUE(tmux.mouse_all_motion());
    tmux.click(6, 6);
    EXPECT_TRUE(wait_logged("mouse 6 6 1")) << log();
}

// Whether a process has ended (gone, or a zombie nobody has reaped yet).
bool process_ended(int pid) {
    std::string stat = read_text_file("/proc/" + std::to_string(pid) + "/stat");
    std::size_t name_end = stat.rfind(')');
    return name_end == std::string::npos || stat.compare(name_end + 2, 1, "Z") == 0;
}

// A program killed while its editor runs takes the editor with it, as a closed terminal would.
TEST_F(Termcheck, TheEditorEndsWithAProgramEndedByAFault) {
    std::string editor = folder + "/slow-editor";
    std::ofstream(editor) << "#!/bin/sh\necho $$ > '" + folder + "/editor.pid'\nexec sleep 30\n";
    chmod(editor.c_str(), 0755);
    TmuxOptions options;
    options.env["VISUAL"] = editor;
    // A program ended by a fault leaves the editor's copies where they are (they may hold the
    // user's edits): in the test's own folder, which goes with the test.
    options.env["TMPDIR"] = folder;
    start(options);
    std::string started = log();
    ASSERT_EQ(started.rfind("pid ", 0), 0u) << started;
    tmux.keys("e");
    ASSERT_TRUE(
        tmux.wait_until([&] { return !read_text_file(folder + "/editor.pid").empty(); }, patience));
    int editor_pid = std::atoi(read_text_file(folder + "/editor.pid").c_str());
    ASSERT_GT(editor_pid, 0);
    ::kill(std::atoi(started.c_str() + 4), SIGABRT);
    ASSERT_TRUE(wait_dead());
    EXPECT_TRUE(tmux.wait_until([&] { return process_ended(editor_pid); }, patience))
        << "the editor is still running";
}

TEST_F(Termcheck, WritesFasterThanTheRefreshRateAreHeldBackThenShown) {
    start();
    tmux.keys("f");
    ASSERT_TRUE(
        tmux.wait_until([&] { return log().find("flood ") != std::string::npos; }, patience));
    std::string text = log().substr(log().find("flood ") + 6);
    long frames = std::atol(text.c_str());
    double seconds = std::atof(text.c_str() + text.find(' ') + 1);
    EXPECT_GE(frames, 0);
    EXPECT_LE(frames, static_cast<long>(seconds * 60) + 2) << text;
    // The last change held back goes out once the program waits.
    EXPECT_TRUE(tmux.wait_for_text("flood 20000", patience, 23));
}

TEST_F(Termcheck, TextCursorShownWherePlacedAndHidden) {
    start();
    EXPECT_EQ(tmux.pane_format("#{cursor_flag}"), "0");
    tmux.keys("c");
    ASSERT_TRUE(
        tmux.wait_until([&] { return tmux.pane_format("#{cursor_flag}") == "1"; }, patience));
    EXPECT_EQ(tmux.pane_format("#{cursor_y} #{cursor_x}"), "4 5");
    tmux.keys("h");
    EXPECT_TRUE(
        tmux.wait_until([&] { return tmux.pane_format("#{cursor_flag}") == "0"; }, patience));
}

TEST_F(Termcheck, PressAndReleaseInsideAPauseAreSeenAfterIt) {
    start();
    tmux.keys("s");
    tmux.click(9, 9);
    ASSERT_TRUE(wait_logged("mouse 9 9 0")) << log();
    EXPECT_TRUE(logged("mouse 9 9 1")) << log();
}

}  // namespace
}  // namespace lumo::test
