// The commands that hand the terminal to the text editor. A terminal reports no mouse while
// the editor has it, so the button that gave the command comes up unseen: the machine must
// not take it for a button still held and start the editor again and again.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/cp437.hpp"
#include "tests/e2e/e2e_support.hpp"

namespace lumo::e2e {
namespace {

using namespace std::chrono_literals;

struct EditorCase {
    const char* name;
    char key;
    const char* files;  // the arguments the editor receives
};

const EditorCase editor_cases[] = {
    {"print_files", '$', "lumo.prn lumodbg.prn"},
    {"card_index", '#', "schede/index"},
};

// lumosim in the folder with the script as the user's editor, its picture drawn.
::testing::AssertionResult start_with_editor(lumo::test::TmuxSession& tmux,
                                             const MachineFolder& folder,
                                             const std::string& editor) {
    lumo::test::TmuxOptions options;
    options.env = {{"EDITOR", editor}, {"VISUAL", ""}};
    if (!tmux.start({LUMO_BIN_DIR "/lumosim"}, folder.machine().string(), options))
        return ::testing::AssertionFailure() << "tmux did not start lumosim";
    if (!tmux.wait_for_text("Timer", 10s))
        return ::testing::AssertionFailure() << "the machine was not drawn";
    return ::testing::AssertionSuccess();
}

class EditorCommand : public ::testing::TestWithParam<EditorCase> {};

TEST_P(EditorCommand, RunsTheEditorOnceForOnePressAndTakesTheNextClick) {
    LUMO_E2E_REQUIRE_TMUX();
    MachineFolder folder;
    std::string log = (folder.root() / "editor.log").string();
    std::string editor = (folder.root() / "editor.sh").string();
    std::ofstream(editor) << "#!/bin/sh\necho \"$*\" >> '" + log + "'\n";
    fs::permissions(editor, fs::perms::owner_all);

    lumo::test::TmuxSession tmux;
    ASSERT_TRUE(start_with_editor(tmux, folder, editor));
    KeyMap keys(folder.machine() / "lumo.asc");

    // Only the press: the release happens while the editor owns the terminal.
    CellPos at = keys.cell_of(GetParam().key);
    tmux.press(at.row, at.col);
    ASSERT_TRUE(tmux.wait_until([&] { return !lumo::test::read_text_file(log).empty(); }, 10s));
    std::this_thread::sleep_for(1500ms);  // several end-of-key pauses
    EXPECT_EQ(lumo::test::read_text_file(log), std::string(GetParam().files) + "\n")
        << "one press, one run of the editor";

    CellPos one = keys.cell_of('1');
    tmux.click(one.row, one.col);
    EXPECT_TRUE(tmux.wait_for_text(" 1    ", 5s, 14)) << "the first click afterwards counts";
}

INSTANTIATE_TEST_SUITE_P(Keys, EditorCommand, ::testing::ValuesIn(editor_cases),
                         [](const auto& p) { return std::string(p.param.name); });

// The card index holds code page 437; the editor of a UTF-8 terminal is shown it as UTF-8,
// and what the user adds (here "è ♦" and a euro sign, which code page 437 lacks) comes back
// as code page 437.
TEST(EditorText, TheIndexIsShownAsUtf8AndSavedAsCodePage437) {
    LUMO_E2E_REQUIRE_TMUX();
    MachineFolder folder;
    fs::path index = folder.machine() / "schede" / "index";
    std::string before = lumo::test::read_text_file(index.string());
    ASSERT_NE(before.find('\x04'), std::string::npos) << "the shipped index shows a diamond";
    std::string seen = (folder.root() / "seen.txt").string();
    std::string done = (folder.root() / "done").string();
    std::string editor = (folder.root() / "editor.sh").string();
    std::ofstream(editor)
        << "#!/bin/sh\ncat \"$1\" > '" + seen + "'\n" +
               "printf 'Aggiunta: \xC3\xA8 \xE2\x99\xA6 \xE2\x82\xAC\\r\\n' >> \"$1\"\n" +
               "touch '" + done + "'\n";
    fs::permissions(editor, fs::perms::owner_all);

    lumo::test::TmuxSession tmux;
    ASSERT_TRUE(start_with_editor(tmux, folder, editor));
    KeyMap keys(folder.machine() / "lumo.asc");
    CellPos at = keys.cell_of('#');
    tmux.click(at.row, at.col);
    ASSERT_TRUE(tmux.wait_until([&] { return fs::exists(done); }, 10s));
    ASSERT_TRUE(tmux.wait_until(
        [&] { return lumo::test::read_text_file(index.string()).size() > before.size(); }, 10s));

    EXPECT_EQ(lumo::test::read_text_file(seen), cp437_text_to_utf8(before));
    EXPECT_EQ(lumo::test::read_text_file(index.string()), before + "Aggiunta: \x8A \x04 ?\r\n");
}

}  // namespace
}  // namespace lumo::e2e
