// lumosim in real terminal emulators (xterm, rxvt-unicode) on a private Xvfb display, worked
// with real pointer events from xdotool: moving over keys presses none, clicks are keys, a
// quick right click ends the program and leaves nothing for the shell to read.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "tests/e2e/e2e_support.hpp"
#include "tests/e2e/x_display.hpp"

namespace lumo::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct XTerminal {
    const char* name;
    std::vector<std::string> argv;  // up to the option that runs the command
    const char* window_class;
};

// 80 x 25 cells of the 6 x 13 "fixed" font inside a border of 2 pixels.
const XTerminal x_terminals[] = {
    {"xterm", {"xterm", "-geometry", "80x25+0+0", "-fn", "fixed", "-b", "2", "-e"}, "XTerm"},
    {"rxvt-unicode", {"urxvt", "-geometry", "80x25+0+0", "-fn", "fixed", "-b", "2", "-e"}, "URxvt"},
};
constexpr int border_px = 2;

bool wait_until(const std::function<bool()>& ok, std::chrono::milliseconds timeout) {
    for (auto deadline = Clock::now() + timeout; Clock::now() < deadline;) {
        if (ok()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return ok();
}

// The terminal's window and its cell size, to point at cells.
class Pointer {
  public:
    Pointer(XDisplay& x, std::string window) : x_(x), window_(std::move(window)) {
        std::istringstream shell(x_.output({"xdotool", "getwindowgeometry", "--shell", window_}));
        int width = 0, height = 0;
        for (std::string line; std::getline(shell, line);) {
            if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
        }
        cell_w_ = (width - 2 * border_px) / 80, cell_h_ = (height - 2 * border_px) / 25;
    }
    bool ok() const { return cell_w_ > 0 && cell_h_ > 0; }
    // To the middle of a cell, or a fraction across it (0 to 1).
    void move(CellPos at, double across = 0.5) {
        int px = border_px + (at.col - 1) * cell_w_ + static_cast<int>(across * (cell_w_ - 1));
        int py = border_px + (at.row - 1) * cell_h_ + cell_h_ / 2;
        x_.run(
            {"xdotool", "mousemove", "--window", window_, std::to_string(px), std::to_string(py)});
    }
    void click(CellPos at) {
        move(at);
        x_.run({"xdotool", "click", "1"});
    }
    void right_click_quickly() {
        x_.run({"xdotool", "mousedown", "3"});
        std::this_thread::sleep_for(60ms);
        x_.run({"xdotool", "mouseup", "3"});
    }

  private:
    XDisplay& x_;
    std::string window_;
    int cell_w_ = 0, cell_h_ = 0;
};

TEST(XTerminals, MovesPressNothingAndAQuickRightClickLeavesNothingBehind) {
    std::string missing;
    if (!programs_found({"Xvfb", "xdotool"}, missing)) GTEST_SKIP() << missing << " is missing";
    for (const XTerminal& t : x_terminals) {
        SCOPED_TRACE(t.name);
        if (!programs_found({t.argv.front()}, missing)) {
            std::cout << "[ SKIPPED  ] " << t.name << ": not installed\n";
            continue;
        }
        XDisplay x;
        if (!x.ok()) GTEST_SKIP() << x.why_not();
        MachineFolder folder;
        KeyMap keys(folder.machine() / "lumo.asc");
        // After lumosim the shell takes in, raw, whatever reaches it for a moment: what a
        // prompt would have shown.
        std::vector<std::string> argv = t.argv;
        argv.insert(argv.end(), {"/bin/sh", "-c",
                                 "\"$0\"; s=$?; stty raw -echo; timeout 1.5 cat >leftover; "
                                 "echo $s >exit_status.part; mv exit_status.part exit_status",
                                 std::string(LUMO_BIN_DIR) + "/lumosim"});
        x.spawn(argv, folder.machine().string());
        std::string window;
        ASSERT_TRUE(wait_until(
            [&] {
                std::istringstream ids(x.output({"xdotool", "search", "--class", t.window_class}));
                return static_cast<bool>(ids >> window);
            },
            10s))
            << "no window of class " << t.window_class;
        // The print files are opened at start-up; the picture and the status line follow.
        ASSERT_TRUE(wait_until([&] { return folder.exists("lumodbg.prn"); }, 10s));
        std::this_thread::sleep_for(1s);
        Pointer pointer(x, window);
        ASSERT_TRUE(pointer.ok());

        pointer.click(keys.cell_of('1'));
        std::this_thread::sleep_for(500ms);
        for (char key : std::string("789"))
            for (double across : {0.1, 0.5, 0.9}) {
                CellPos at = keys.cell_of(key);
                at.col += static_cast<int>(across * 4) - 2;  // across the key's five cells
                pointer.move(at);
                std::this_thread::sleep_for(60ms);
            }
        std::this_thread::sleep_for(300ms);
        pointer.click(keys.cell_of('+'));
        ASSERT_TRUE(wait_until([&] { return !folder.read("lumo.prn").empty(); }, 5s));
        std::this_thread::sleep_for(500ms);
        pointer.move({5, 20});
        pointer.right_click_quickly();

        ASSERT_TRUE(wait_until([&] { return folder.exists("exit_status"); }, 15s))
            << "lumosim did not end on the right button";
        EXPECT_EQ(folder.read("exit_status"), "0\n");
        EXPECT_EQ(lines_of(folder.read("lumo.prn")), std::vector<std::string>{tape_line("1   +")})
            << "moving over 7, 8 and 9 pressed them";
        EXPECT_EQ(folder.read("leftover"), "") << "left for the shell";
    }
}

// The numeric keypad of a real xterm, with Num Lock off and on (xterm sends the keypad's plain
// characters while Num Lock is on unless told otherwise): 10 ↓ 4 keypad-/ 2 keypad-* A ♦
// divides and multiplies, twice.
TEST(XTerminals, TheKeypadOfXtermDividesAndMultipliesWhateverNumLock) {
    std::string missing;
    if (!programs_found({"Xvfb", "xdotool", "xterm"}, missing))
        GTEST_SKIP() << missing << " is missing";
    XDisplay x;
    if (!x.ok()) GTEST_SKIP() << x.why_not();
    MachineFolder folder;
    x.spawn({"xterm", "-geometry", "80x25+0+0", "-fn", "fixed", "-b", "2", "-e", "env",
             "TERM=xterm", std::string(LUMO_BIN_DIR) + "/lumosim"},
            folder.machine().string());
    std::string window;
    ASSERT_TRUE(wait_until(
        [&] {
            std::istringstream ids(x.output({"xdotool", "search", "--class", "XTerm"}));
            return static_cast<bool>(ids >> window);
        },
        10s));
    ASSERT_TRUE(wait_until([&] { return folder.exists("lumodbg.prn"); }, 10s));
    std::this_thread::sleep_for(1s);
    // Keys go to the window with the focus, as a person's do (xterm ignores sent events).
    x.run({"xdotool", "mousemove", "--window", window, "100", "100"});
    x.run({"xdotool", "windowfocus", window});
    const std::vector<std::string> keys = {"KP_1", "KP_0",        "Down", "KP_4",    "KP_Divide",
                                           "KP_2", "KP_Multiply", "a",    "KP_Enter"};
    for (int round = 0; round < 2; ++round) {
        if (round == 1) x.run({"xdotool", "key", "Num_Lock"});
        for (const std::string& key : keys) {
            x.run({"xdotool", "key", key});
            std::this_thread::sleep_for(150ms);
        }
        std::size_t lines = 6 * (round + 1);
        ASSERT_TRUE(
            wait_until([&] { return lines_of(folder.read("lumo.prn")).size() >= lines; }, 5s))
            << folder.read("lumo.prn");
    }
    std::string one = lumokeys_print_file("10↓4÷2xA♦");
    EXPECT_EQ(folder.read("lumo.prn"), one + one);
    x.run({"xdotool", "key", "F10"});
}

}  // namespace
}  // namespace lumo::e2e
