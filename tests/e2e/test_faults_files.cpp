// lumosim writes only its own files: after a session that touches everything (the tape, a
// run with its trace, cards written, read and missing, the help pages, the memory screen, both
// editor commands with a stand-in editor, clearing the print files, the settings), the machine
// folder holds what it held before plus lumo.prn, lumodbg.prn and the card, the files it came
// with are unchanged but lumo.inf, and nothing was written beside the folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "tests/e2e/faults_support.hpp"

namespace lumo::e2e {
namespace {

using namespace std::chrono_literals;

// Every file under a folder, by its path inside it, with its bytes.
std::map<std::string, std::string> tree_of(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
        std::string name = fs::relative(e.path(), folder).string();
        if (e.is_symlink() || !e.is_regular_file()) {
            files[name + (e.is_directory() ? "/" : " (not a plain file)")] = "";
            continue;
        }
        std::ifstream in(e.path(), std::ios::binary);
        files[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

auto dialog_titled(const std::string& title) {
    return [title](const ScreenCells& c) {
        return c.text(14, 26, static_cast<int>(title.size())) == title;
    };
}

void card_dialog(Session& s, const std::string& title, const std::string& number) {
    s.click(';', dialog_titled(title), "the card dialog " + title);
    s.type(number);
    s.wait_for("the card number", [&](const ScreenCells& c) {
        return c.text(16, 39, static_cast<int>(number.size())) == number;
    });
    s.key("Enter");
}

bool machine_back(const ScreenCells& c) {
    return timer_shown(c) && c.at(16, 24).ch != 179;
}

// The editor command of `key`: the press starts the editor, which logs its arguments.
void editor_command(Session& s, char key, const fs::path& log, const std::string& args) {
    std::size_t before = lumo::test::read_text_file(log.string()).size();
    CellPos at = s.keys().cell_of(key);
    s.press(at);
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (lumo::test::read_text_file(log.string()).size() == before &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    s.release(at);
    std::this_thread::sleep_for(1s);
    EXPECT_NE(lumo::test::read_text_file(log.string()).find(args), std::string::npos) << args;
}

TEST(OwnFiles, ASessionThatTouchesEverythingWritesOnlyTheMachinesFiles) {
    LUMO_E2E_REQUIRE_TMUX();
    MachineFolder folder;
    fs::path editor = folder.root() / "editor.sh", log = folder.root() / "editor.log";
    std::ofstream(editor) << "#!/bin/sh\necho \"$*\" >> '" + log.string() + "'\n";
    fs::permissions(editor, fs::perms::owner_all);
    // The tmux server, and so the pane, takes the test's environment.
    ::setenv("VISUAL", editor.c_str(), 1);
    const std::map<std::string, std::string> before = tree_of(folder.machine());
    {
        Session s(Program::lumosim, folder);
        wait_for_machine(s);
        record_counting_loop(s);
        run_counting_loop(s, 2);
        s.key("Escape");
        s.wait_for("the run stopped",
                   [](const ScreenCells& c) { return ready_light_is(c, ready_bright); });
        std::this_thread::sleep_for(500ms);

        s.click('r', [](const ScreenCells& c) { return c.text(14, 39, 3) == "ON "; });
        card_dialog(s, "SCRITTURA SCHEDA", "1");
        s.wait_for("the machine after writing", machine_back);
        std::this_thread::sleep_for(500ms);
        s.click('r', [](const ScreenCells& c) { return c.text(14, 39, 3) == "OFF"; });
        card_dialog(s, "LETTURA SCHEDA", "1");
        s.wait_for("the machine after reading", machine_back);
        std::this_thread::sleep_for(500ms);
        card_dialog(s, "LETTURA SCHEDA", "5");
        s.wait_for("the missing card", [](const ScreenCells& c) {
            return c.text(16, 26, 24) == " SCHEDA NON ESISTENTE ! ";
        });
        s.type(" ");
        s.wait_for("the machine after the missing card", machine_back);
        std::this_thread::sleep_for(500ms);

        s.click(
            '\\', [](const ScreenCells& c) { return !timer_shown(c); }, "a help page");
        s.type("q");  // a key that closes the help pages (Space turns them)
        s.wait_for("the machine after the help", timer_shown);
        std::this_thread::sleep_for(500ms);
        s.click('@', [](const ScreenCells& c) { return c.text(24, 3, 11) == "Instruction"; });
        s.type(" ");
        s.wait_for("the machine after the memory screen", timer_shown);
        std::this_thread::sleep_for(500ms);

        editor_command(s, '$', log, "lumo.prn lumodbg.prn");
        editor_command(s, '#', log, "schede/index");
        s.click('\x9C', [](const ScreenCells& c) { return tape_text(c, 14) == tape_line(""); });
        s.click('u', [](const ScreenCells& c) { return c.text(20, 59, 2) == " 3"; });
        s.click('1', [](const ScreenCells& c) { return tape_text(c, 14) == tape_line(" 1    "); });
        s.click('+');
        s.click_quick('O', [](const ScreenCells&) { return true; });
        EXPECT_EQ(*s.wait_for_exit().exit_status, 0);
    }
    ::unsetenv("VISUAL");

    std::map<std::string, std::string> after = tree_of(folder.machine());
    std::vector<std::string> added, changed, removed;
    for (const auto& [name, bytes] : after) {
        auto was = before.find(name);
        if (was == before.end())
            added.push_back(name);
        else if (was->second != bytes)
            changed.push_back(name);
    }
    for (const auto& [name, bytes] : before)
        if (!after.count(name)) removed.push_back(name);
    EXPECT_EQ(added, (std::vector<std::string>{"lumo.prn", "lumodbg.prn", "schede/lumocard.001"}));
    EXPECT_EQ(changed, std::vector<std::string>{"lumo.inf"});
    EXPECT_EQ(removed, std::vector<std::string>{});
    EXPECT_EQ(after["lumo.inf"], " 3 \r\nOFF\r\nOFF\r\nUNLOCK\r\n");

    std::vector<std::string> beside;
    for (const fs::directory_entry& e : fs::directory_iterator(folder.root()))
        beside.push_back(e.path().filename().string());
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"editor.log", "editor.sh", "machine"}));
}

// A link planted at lumo.prn, to a file beside the folder: the tape is not appended to that
// file; one beep says so at once, and a note on the terminal once the machine has ended.
TEST(OwnFiles, ALinkPlantedAtThePrintFileIsRefusedAndTold) {
    LUMO_E2E_REQUIRE_TMUX();
    MachineFolder folder;
    const fs::path victim = folder.root() / "victim";
    const std::string victim_text = "the user's own file\r\n";
    std::ofstream(victim, std::ios::binary) << victim_text;
    fs::create_symlink(victim, folder.machine() / "lumo.prn");
    {
        Session s(Program::lumosim, folder);
        wait_for_machine(s);
        s.click('1', [](const ScreenCells& c) { return tape_text(c, 14) == tape_line(" 1    "); });
        s.click('+');
        s.click_quick('O', [](const ScreenCells&) { return true; });
        EXPECT_EQ(*s.wait_for_exit().exit_status, 0);
        // The pane's rows joined again where the terminal wrapped the note.
        std::string shown;
        std::istringstream rows(s.text_dump());
        for (std::string row; std::getline(rows, row);)
            shown += row.substr(0, row.find_last_not_of(' ') + 1);
        EXPECT_NE(shown.find("lumosim: lumo.prn could not be opened at start-up (a symbolic "
                             "link): the tape was shown on the screen only"),
                  std::string::npos)
            << s.text_dump();
    }
    EXPECT_EQ(lumo::test::read_text_file(victim.string()), victim_text);
    EXPECT_TRUE(fs::is_symlink(folder.machine() / "lumo.prn"));
}

// lumo.inf a FIFO nobody writes to: the machine starts with the usual settings instead of
// waiting for a writer (where no signal could end it), and SIGTERM ends it as the key O
// does, with the settings saved in a regular file.
TEST(OwnFiles, ASettingsFileThatIsAFifoIsNotWaitedOn) {
    LUMO_E2E_REQUIRE_TMUX();
    MachineFolder folder;
    const fs::path settings = folder.machine() / "lumo.inf";
    fs::remove(settings);
    ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
    Session s(Program::lumosim, folder);
    ScreenCells c = wait_for_machine(s);
    EXPECT_EQ(c.text(20, 59, 2), " 2") << "the usual decimal setting";
    s.signal(SIGTERM);
    PaneState st = s.wait_for_exit();
    ASSERT_TRUE(st.exit_status.has_value());
    EXPECT_EQ(*st.exit_status, 0);
    EXPECT_FALSE(st.alternate_screen);
    EXPECT_TRUE(fs::is_regular_file(settings));
    EXPECT_EQ(folder.read("lumo.inf"), " 2 \r\nOFF\r\nOFF\r\nUNLOCK\r\n");
}

}  // namespace
}  // namespace lumo::e2e
