// Broken mouse reports on the terminal's input (a crafted paste, a confused terminal) are
// dropped: lumosim stays up and its mouse still works. On an SGR terminal a report of many
// fields once overran a buffer inside the curses library and ended the program.
#include <gtest/gtest.h>

#include <thread>

#include "tests/e2e/e2e_support.hpp"

namespace lumo::e2e {
namespace {

const char* const broken_reports[] = {
    "\x1b[<;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;1M",  // forty fields
    "\x1b[<0;1;1;1;1M",                                  // four fields
    "\x1b[<0;999999999;3M",                              // a coordinate far off the screen
    "\x1b[<;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;",       // cut short
};

TEST(MalformedMouseReports, OnAnSgrTerminalLeaveTheMachineWorking) {
    LUMO_E2E_REQUIRE_TMUX();
    MachineFolder folder;
    lumo::test::TmuxSession tmux;
    lumo::test::TmuxOptions options;
    options.term = "xterm-256color";  // its mouse reports are SGR
    ASSERT_TRUE(
        tmux.start({std::string(LUMO_BIN_DIR) + "/lumosim"}, folder.machine().string(), options));
    ASSERT_TRUE(tmux.wait_for_text("Timer ", std::chrono::seconds(10), 25));
    ASSERT_TRUE(tmux.mouse_sgr());

    for (const char* report : broken_reports) tmux.keys(report);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(tmux.alive()) << "lumosim ended on a broken mouse report";

    // A right click still saves the settings and ends the machine normally.
    tmux.click(12, 40, 2);
    ASSERT_TRUE(tmux.wait_until([&] { return tmux.ended(); }, std::chrono::seconds(10)));
    EXPECT_EQ(tmux.exit_status(), 0);
}

}  // namespace
}  // namespace lumo::e2e
