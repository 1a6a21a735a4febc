// lumokeys and lumosim under valgrind: a scenario each, and the run fails on any memory error
// or definite leak (valgrind's exit status 99, and its summary in the log to say why).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

#include "tests/harness/tmux_session.hpp"
#include "tests/support/machine_template.hpp"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int valgrind_error_status = 99;

std::vector<std::string> valgrind_argv(const fs::path& log, const std::string& program) {
    return {LUMO_VALGRIND,
            "--leak-check=full",
            "--errors-for-leak-kinds=definite",
            "--show-leak-kinds=definite",
            "--error-exitcode=" + std::to_string(valgrind_error_status),
            "--log-file=" + log.string(),
            std::string(LUMO_BIN_DIR) + "/" + program};
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What valgrind's log says went wrong: its error summary and the leak lines.
void expect_clean_log(const fs::path& log) {
    std::string text = slurp(log);
    EXPECT_NE(text.find("ERROR SUMMARY: 0 errors"), std::string::npos) << text;
    std::smatch lost;
    if (std::regex_search(text, lost, std::regex("definitely lost: ([0-9,]+) bytes"))) {
        EXPECT_EQ(lost[1].str(), "0") << text;
    }
}

// A fresh machine folder from the build's template, removed at the end.
class MachineCopy {
  public:
    MachineCopy() : root_(lumo::test::make_temp_folder("lumo-valgrind")) {
        if (root_.empty()) throw std::runtime_error("cannot make a temporary folder");
        lumo::testing::make_machine_folder(machine());
    }
    ~MachineCopy() { lumo::test::remove_folder(root_); }
    fs::path root() const { return root_; }
    fs::path machine() const { return fs::path(root_) / "machine"; }

  private:
    std::string root_;
};

// Every kind of work once: a calculation, a recorded program run with its trace, a card
// written, read and missing, the help pages, the memory screen, the decimal setting.
const char* const scenario =
    "1 + 2 x 7 ÷ 3 √ "
    "r AV + A♦ V r {limit 50} V "
    "r ; {pc 1}{enter} r ; {pc 1}{enter} ; {pc 9}{enter}{pc x} "
    "\\ {pc x} @ {pc x} d u u {state}\n";

TEST(Valgrind, LumokeysRunsAScenarioClean) {
    MachineCopy m;
    fs::path log = m.root() / "valgrind.log";
    std::ofstream(m.machine() / "script.txt") << scenario;
    std::string command;
    for (const std::string& a : valgrind_argv(log, "lumokeys")) command += "'" + a + "' ";
    command = "cd '" + m.machine().string() + "' && " + command + "< script.txt > out.txt";
    int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_NE(WEXITSTATUS(raw), valgrind_error_status) << slurp(log);
    EXPECT_EQ(WEXITSTATUS(raw), 0) << slurp(log);
    expect_clean_log(log);
    EXPECT_NE(slurp(m.machine() / "out.txt").find("\"steps\":[\"AV\""), std::string::npos)
        << "the scenario ran to its end";
}

// The cell of a key character in the screen map (from 1), near the middle of its key.
std::pair<int, int> cell_of(const fs::path& map, char key) {
    std::ifstream in(map, std::ios::binary);
    int row = 0;
    for (std::string line; std::getline(in, line) && row < 25;) {
        ++row;
        std::size_t first = line.find(key);
        if (first == std::string::npos || first >= 80) continue;
        std::size_t last = first;
        while (last + 1 < line.size() && last + 1 < 80 && line[last + 1] == key) ++last;
        return {row, static_cast<int>((first + last) / 2) + 1};
    }
    throw std::runtime_error(std::string("no key ") + key + " in the screen map");
}

// Holds the key down until its effect shows on the screen, then lets it go and waits out the
// end-of-key pause (longer under valgrind).
void click(lumo::test::TmuxSession& t, const fs::path& map, char key, const std::string& shows,
           int row = 0) {
    auto [r, c] = cell_of(map, key);
    t.press(r, c);
    bool seen = t.wait_for_text(shows, 60s, row);
    t.release(r, c);
    ASSERT_TRUE(seen) << "the key " << key << " did not show " << shows;
    std::this_thread::sleep_for(1500ms);
}

TEST(Valgrind, LumosimRunsAShortScenarioClean) {
    if (!lumo::test::TmuxSession::tmux_available()) GTEST_SKIP() << "no tmux here";
    MachineCopy m;
    fs::path log = m.root() / "valgrind.log", map = m.machine() / "lumo.asc";
    lumo::test::TmuxSession t;
    ASSERT_TRUE(t.start(valgrind_argv(log, "lumosim"), m.machine().string()));
    ASSERT_TRUE(t.wait_for_text("Timer", 120s)) << slurp(log);
    std::this_thread::sleep_for(1s);
    click(t, map, '1', " 1    ", 14);
    click(t, map, '+', "1   +", 14);
    click(t, map, '@', "Instruction Pointer");
    t.keys(" ");
    ASSERT_TRUE(t.wait_for_text("Timer", 60s));
    std::this_thread::sleep_for(1500ms);
    auto [r, c] = cell_of(map, 'O');
    t.press(r, c);
    ASSERT_TRUE(t.wait_until([&] { return t.ended(); }, 120s)) << "lumosim did not end";
    t.release(r, c);
    EXPECT_NE(t.exit_status(), valgrind_error_status) << slurp(log);
    EXPECT_EQ(t.exit_status(), 0) << slurp(log);
    expect_clean_log(log);
}

}  // namespace
}  // namespace lumo
