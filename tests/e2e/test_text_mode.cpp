// lumosim --text on a pseudo-terminal of the test's own, typed key by key as a person types:
// exactly the lines of the session and nothing else (no escape sequence, no byte more), the
// terminal's modes back at the end; the same session's tape as lumokeys and the picture mode
// give it; TERM=dumb starts the text mode.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/cp437.hpp"
#include "tests/e2e/e2e_support.hpp"
#include "tests/support/run_program.hpp"

namespace lumo::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// lumosim with its arguments on a pseudo-terminal, in a machine folder.
class PtyProgram {
  public:
    PtyProgram(const MachineFolder& folder, std::vector<std::string> args,
               std::map<std::string, std::string> env = {{"TERM", "xterm"}}) {
        winsize ws{};
        ws.ws_row = 25, ws.ws_col = 80;
        pid_ = forkpty(&fd_, nullptr, nullptr, &ws);
        if (pid_ == 0) {
            for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
            if (chdir(folder.machine().c_str()) != 0) _exit(126);
            std::string program = std::string(LUMO_BIN_DIR) + "/lumosim";
            std::vector<char*> argv = {program.data()};
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~PtyProgram() {
        if (pid_ > 0 && !reaped_) kill(pid_, SIGKILL), waitpid(pid_, nullptr, 0);
        if (fd_ >= 0) close(fd_);
    }
    bool ok() const { return pid_ > 0 && fd_ >= 0; }
    void type(const std::string& bytes) {
        ASSERT_EQ(write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Reads until `count` whole lines have come since the start, or the time is up.
    bool read_lines(std::size_t count, std::chrono::milliseconds timeout = 10s) {
        for (auto deadline = Clock::now() + timeout; lines_seen() < count;)
            if (!read_some(deadline)) return false;
        return true;
    }
    // Everything the program wrote, as it came.
    const std::string& output() const { return seen_; }
    Lines lines() const {
        Lines out;
        for (std::size_t at = 0, end; (end = seen_.find("\r\n", at)) != std::string::npos;
             at = end + 2)
            out.push_back(seen_.substr(at, end - at));
        return out;
    }
    int wait_exit(std::chrono::milliseconds timeout = 10s) {
        for (auto deadline = Clock::now() + timeout; Clock::now() < deadline;) {
            read_some(Clock::now() + 20ms);
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                read_some(Clock::now() + 50ms);
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        return -2;
    }
    // The terminal's modes as the program left them (the master gives the slave's).
    termios modes() const {
        termios t{};
        tcgetattr(fd_, &t);
        return t;
    }

  private:
    pid_t pid_ = -1;
    int fd_ = -1;
    bool reaped_ = false;
    std::string seen_;

    std::size_t lines_seen() const {
        std::size_t n = 0;
        for (std::size_t at = 0; (at = seen_.find("\r\n", at)) != std::string::npos; at += 2) ++n;
        return n;
    }
    bool read_some(Clock::time_point deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return true;
        char buf[4096];
        ssize_t n = read(fd_, buf, sizeof buf);
        if (n <= 0) return false;
        seen_.append(buf, static_cast<std::size_t>(n));
        return true;
    }
};

// What a terminal in its ordinary modes sends for the keys tmux names (xterm's forms).
const std::map<std::string, std::string> key_bytes = {
    {"F1", "\x1bOP"},   {"F2", "\x1bOQ"},    {"F3", "\x1bOR"},     {"F7", "\x1b[18~"},
    {"F9", "\x1b[20~"}, {"F10", "\x1b[21~"}, {"F12", "\x1b[24~"},  {"Right", "\x1b[C"},
    {"Enter", "\r"},    {"Escape", "\x1b"},  {"NPage", "\x1b[6~"}, {"PPage", "\x1b[5~"},
    {"Space", " "}};

std::string bytes_of(const std::string& key) {
    auto named = key_bytes.find(key);
    return named != key_bytes.end() ? named->second : key;
}

// One step of a session: the keys typed (names as tmux knows them, or the characters), every
// line the machine must say for them, and the same keys of the machine as lumokeys takes them.
struct Step {
    std::vector<std::string> keys;
    Lines lines;
    std::string machine_keys;
};

// A help page as the text mode reads it: its rows, the corner cells the mouse's, blank rows
// left out.
Lines help_page_lines(const MachineFolder& folder, int page) {
    std::string bld = folder.read("schermi/lumohlp" + std::to_string(page) + ".bld").substr(7);
    Lines lines;
    for (int row = 1; row <= 25; ++row) {
        std::string text;
        for (int col = 1; col <= 80; ++col) {
            char ch = bld[static_cast<std::size_t>(((row - 1) * 80 + col - 1) * 2)];
            bool corner = (row == 1 && col == 79) || ((row == 2 || row == 25) && col == 80);
            text += corner ? ' ' : ch;
        }
        text.erase(text.find_last_not_of(' ') + 1);
        if (!text.empty()) lines.push_back(cp437_to_utf8(text));
    }
    return lines;
}

Lines joined(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A calculation, an error, a program recorded and run, the setting, a help page turned, the
// memory screen, a card read and an unknown key: the machine keyed from the keyboard alone.
std::vector<Step> the_session(const MachineFolder& folder) {
    return {
        {{"1", "2", ".", "5"},
         {"battuto: 1", "battuto: 12", "battuto: 12.", "battuto: 12.5"},
         "12.5"},
        {{"+"}, {"12.5   +"}, "+"},
        {{"3", "x"}, {"battuto: 3", " 3   x", std::string(19, ' ') + "37.50  A♦"}, "3x"},
        {{"="}, {"M 3", "A 37.50", "R 37.5", "Timer 0.000"}, ""},
        {{"0", ":"},
         {"battuto: 0", "errore 3: divisione per zero o radice di un numero negativo"},
         "0÷"},
        {{"l"}, {"0", "spia ERR. spenta"}, "L"},
        {{"F7", "a", "v", "+", "a", "Enter", "s", "F7"},
         {"REG ON", "001  AV", "002   +", "003  A♦", "004   S", "REG OFF"},
         "rAV+A♦Sr"},
        {{"5", "v"},
         {"battuto: 5", "V", "programma avviato dal passo 2", std::string(19, ' ') + "42.50  A♦",
          "programma fermo, riparte dal passo 5"},
         "5V"},
        {{"Right"}, {"DECIMALI 3"}, "u"},
        {{"F1", "NPage", "q"},
         joined(
             {{"Aiuto"}, help_page_lines(folder, 1), help_page_lines(folder, 2), {"fine: Aiuto"}}),
         ""},
        {{"F3", "Escape"},
         {"Memoria",
          "MEMORIA DELLA CALCOMERA",
          "M 5",
          "A 42.50",
          "R 42.5",
          "B 0",
          "B/ 0",
          "C 0",
          "C/ 0",
          "D 0",
          "D/ 0",
          "E 0",
          "E/ 0",
          "F 0",
          "F/ 0",
          "Instruction Pointer : 005",
          "001 AV",
          "002 +",
          "003 A♦",
          "004 S",
          "un tasto chiude la memoria",
          "fine: Memoria"},
         ""},
        {{"F2", "9", "0", "1", "Enter"},
         {"Schede", "LETTURA SCHEDA", "Num. scheda: [001-999]", "Num. scheda: 9 [001-999]",
          "Num. scheda: 90 [001-999]", "Num. scheda: 901 [001-999]", "fine: LETTURA SCHEDA"},
         ";{pc 901}{enter}"},
        {{"!"}, {"bip"}, ""},
        {{"F10"}, {"SPEGNI", "calcomera spenta"}, ""},
    };
}

const Lines start_lines = {"calcomera accesa: DECIMALI 2, REG OFF, PRG OFF, BLOC UNLOCK",
                           "F1 aiuto, = registri, F10 spegne"};

// The keys of the machine of a session's first steps, as a lumokeys script.
std::string machine_script(const std::vector<Step>& steps, std::size_t count) {
    std::string script;
    for (std::size_t i = 0; i < count && i < steps.size(); ++i) script += steps[i].machine_keys;
    return script;
}

TEST(TextMode, ASessionTypedKeyByKeyGivesExactlyItsLines) {
    MachineFolder folder;
    PtyProgram lumosim(folder, {"--text"});
    ASSERT_TRUE(lumosim.ok());
    Lines expected = start_lines;
    ASSERT_TRUE(lumosim.read_lines(expected.size())) << lumosim.output();
    for (const Step& step : the_session(folder)) {
        for (const std::string& key : step.keys) {
            lumosim.type(bytes_of(key));
            // A key at a time, each once the machine has taken the one before.
            std::this_thread::sleep_for(30ms);
        }
        expected.insert(expected.end(), step.lines.begin(), step.lines.end());
        EXPECT_TRUE(lumosim.read_lines(expected.size())) << "after " << step.keys.back() << ":\n"
                                                         << lumosim.output();
    }
    EXPECT_EQ(lumosim.wait_exit(), 0);
    EXPECT_EQ(lumosim.lines(), expected);
    // Lines and nothing else: every byte is in a line, and none is a terminal's control.
    std::string all;
    for (const std::string& l : expected) all += l + "\r\n";
    EXPECT_EQ(lumosim.output(), all);
    EXPECT_EQ(lumosim.output().find('\x1b'), std::string::npos);
    termios after = lumosim.modes();
    EXPECT_TRUE(after.c_lflag & ECHO) << "echo is back";
    EXPECT_TRUE(after.c_lflag & ICANON) << "line mode is back";
    EXPECT_EQ(folder.read("lumo.inf"), " 3 \r\nOFF\r\nOFF\r\nUNLOCK\r\n") << "settings saved";
    std::vector<Step> steps = the_session(folder);
    EXPECT_EQ(folder.read("lumo.prn"), lumokeys_print_file(machine_script(steps, steps.size())));
}

// The picture mode keyed the same way leaves the same tape as the text mode and lumokeys.
TEST(TextMode, ThePictureModeKeyedTheSameWayLeavesTheSameTape) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    wait_for_machine(s);
    std::vector<Step> steps = the_session(s.folder());
    for (std::size_t i = 0; i < steps.size() && steps[i].keys.front() != "F10"; ++i) {
        for (const std::string& key : steps[i].keys) key.size() == 1 ? s.type(key) : s.key(key);
        // Each step's tape before the next step's keys (a run takes no keys while it runs).
        const std::string tape = lumokeys_print_file(machine_script(steps, i + 1));
        s.wait_for("the tape after " + steps[i].keys.back(), [&](const ScreenCells& c) {
            return s.folder().read("lumo.prn") == tape && ready_light_is(c, ready_bright);
        });
    }
    s.key("F10");
    EXPECT_EQ(s.wait_for_exit().exit_status, 0);
}

// A terminal that shows no picture gets the text mode, and says so once on standard error.
TEST(TextMode, ADumbTerminalStartsTheTextMode) {
    MachineFolder folder;
    PtyProgram lumosim(folder, {}, {{"TERM", "dumb"}});
    ASSERT_TRUE(lumosim.ok());
    ASSERT_TRUE(lumosim.read_lines(3)) << lumosim.output();
    Lines first = lumosim.lines();
    EXPECT_EQ(first[0],
              "lumosim: TERM=dumb shows no picture: the machine runs as lines of text, as with "
              "--text");
    EXPECT_EQ(Lines(first.begin() + 1, first.begin() + 3), start_lines);
    lumosim.type(bytes_of("F10"));
    EXPECT_EQ(lumosim.wait_exit(), 0);
    EXPECT_EQ(lumosim.lines().back(), "calcomera spenta");
}

// Ctrl-C ends it with the settings saved, keeping the machine for the next start as a closed
// terminal does; the end of a pipe's keys too. Only a switch-off clears it.
TEST(TextMode, CtrlCAndTheEndOfAPipeKeepTheMachineAndSave) {
    MachineFolder folder;
    {
        PtyProgram lumosim(folder, {"--text"});
        ASSERT_TRUE(lumosim.read_lines(2)) << lumosim.output();
        lumosim.type(bytes_of("Right"));
        ASSERT_TRUE(lumosim.read_lines(3)) << lumosim.output();
        lumosim.type("\x03");
        EXPECT_EQ(lumosim.wait_exit(), 0);
        EXPECT_EQ(lumosim.lines().back(), "calcomera lasciata, ripresa alla prossima partenza");
    }
    EXPECT_EQ(folder.read("lumo.inf"), " 3 \r\nOFF\r\nOFF\r\nUNLOCK\r\n");
    EXPECT_TRUE(folder.exists("lumo.sta")) << "the machine kept for the next start";
    lumo::test::RunResult r = lumo::test::run_program(
        {std::string(LUMO_BIN_DIR) + "/lumosim", "--text"}, folder.machine(), "2+\x1b[D");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "calcomera accesa: DECIMALI 3, REG OFF, PRG OFF, BLOC UNLOCK\n"
              "F1 aiuto, = registri, F10 spegne\nbattuto: 2\n2   +\nDECIMALI 2\n"
              "calcomera lasciata, ripresa alla prossima partenza\n");
    EXPECT_EQ(folder.read("lumo.inf"), " 2 \r\nOFF\r\nOFF\r\nUNLOCK\r\n");
    EXPECT_TRUE(folder.exists("lumo.sta"));
}

}  // namespace
}  // namespace lumo::e2e
