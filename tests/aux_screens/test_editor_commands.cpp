// The card index and the print files in the text editor, and clearing the print files.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "aux_fixture.hpp"
#include "screen/aux_screens.hpp"

namespace lumo::testing {
namespace {

using lumo::testing::PrintTo;

class EditorTest : public AuxTest {
  protected:
    void expect_back() { expect_main_screen_back(); }
    std::vector<int> attrs_now(int r, int c, int n) const { return attrs(r, c, n); }
};

struct EditorCase {
    const char* name;
    std::function<void(Machine&)> command;
    std::string command_line;
    int panel_row;
    int status;  // what running the editor gives back: -1 when it could not be started
    int beeps;
};

// WithParamInterface adds GetParam() to a fixture that is already a ::testing::Test, so the plain
// TEST_F cases and these table cases share one set-up.
class EditorCommands : public EditorTest, public ::testing::WithParamInterface<EditorCase> {};

TEST_P(EditorCommands, RunTheEditorOverTheSavedScreen) {
    const EditorCase& c = GetParam();
    pf.command_status = c.status;
    // The checks made while the editor has the screen sit in the callback, so without this flag a
    // command that never ran the editor would pass them unseen.
    bool ran = false;
    pf.editor = [&] {
        ran = true;
        EXPECT_TRUE(std::filesystem::exists("lumo.$$$"));
        // The marked strip is 14 cells wide, columns 61 to 74; column 75 must still have the main
        // screen's 0x71.
        EXPECT_EQ(attrs_now(c.panel_row, 61, 14), same(14, 7));
        EXPECT_EQ(pf.attr_at(c.panel_row, 75), 0x71);
    };
    c.command(m);
    EXPECT_TRUE(ran);
    EXPECT_EQ(pf.commands_run, std::vector<std::string>{c.command_line});
    expect_back();
    // Only a status of -1 costs a beep: an editor that ran and gave back 1 is expected to stay
    // silent.
    EXPECT_EQ(pf.beeps, c.beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorCommands,
    ::testing::Values(
        EditorCase{"CardIndex", edit_card_index, "EDIT schede\\index", 5, 0, 0},
        EditorCase{"CardIndexEditorCannotStart", edit_card_index, "EDIT schede\\index", 5, -1, 1},
        EditorCase{"PrintFiles", view_print_files, "EDIT lumo.prn lumodbg.prn", 6, 0, 0},
        EditorCase{"PrintFilesEditorFails", view_print_files, "EDIT lumo.prn lumodbg.prn", 6, 1, 0},
        EditorCase{"PrintFilesEditorCannotStart", view_print_files, "EDIT lumo.prn lumodbg.prn", 6,
                   -1, 1}),
    CaseName());

// The index in the user's language where the folder has it; the print files are the same in
// every language.
TEST_F(EditorTest, TheCardIndexInTheUsersLanguage) {
    put_file("schede/index", "indice");
    {
        // The language holds for this block only. The first call finds no index.en and falls back
        // to the plain index, the second finds the file just made; after the block the plain name
        // returns though index.en is still there.
        ScopedEnv lang("LUMO_LANG", "en");
        edit_card_index(m);
        put_file("schede/index.en", "index");
        edit_card_index(m);
        view_print_files(m);
    }
    edit_card_index(m);
    EXPECT_EQ(pf.commands_run,
              (std::vector<std::string>{"EDIT schede\\index", "EDIT schede\\index.en",
                                        "EDIT lumo.prn lumodbg.prn", "EDIT schede\\index"}));
}

TEST_F(EditorTest, PrintFilesClosedWhileEditedAndAppendedAfter) {
    ASSERT_TRUE(open_print_files(m));
    std::fputs("line 1\r\n", m.print_file);
    std::fputs("trace 1\r\n", m.trace_file);
    pf.editor = [&] {
        EXPECT_EQ(m.print_file, nullptr);
        EXPECT_EQ(m.trace_file, nullptr);
        EXPECT_EQ(file_bytes("lumo.prn"), "line 1\r\n") << "flushed by closing";
        put_file("lumo.prn", "edited\r\n");
    };
    view_print_files(m);
    ASSERT_NE(m.print_file, nullptr);
    ASSERT_NE(m.trace_file, nullptr);
    std::fputs("line 2\r\n", m.print_file);
    std::fputs("trace 2\r\n", m.trace_file);
    // Closing writes out what stdio still buffers, so the files can be compared whole.
    close_print_files(m);
    EXPECT_EQ(file_bytes("lumo.prn"), "edited\r\nline 2\r\n");
    EXPECT_EQ(file_bytes("lumodbg.prn"), "trace 1\r\ntrace 2\r\n");
    EXPECT_EQ(pf.beeps, 0);
}

// A signal that arrives while the editor runs: the screen and the print files come back.
TEST_F(EditorTest, InterruptedEditorLeavesNothingBehind) {
    // A type of its own, so that no other exception can satisfy EXPECT_THROW.
    struct Interrupted {};
    pf.editor = [] { throw Interrupted{}; };
    EXPECT_THROW(view_print_files(m), Interrupted);
    expect_back();
    // This test never opened the print files itself, so the command has to leave them open even
    // when it is left by an exception.
    EXPECT_NE(m.print_file, nullptr);
    EXPECT_NE(m.trace_file, nullptr);
}

TEST_F(EditorTest, PrintFileThatCannotBeReopenedBeeps) {
    ASSERT_TRUE(open_print_files(m));
    // A directory under the file's name makes opening it for writing fail whatever the user's
    // rights, while the trace file beside it still opens.
    pf.editor = [&] {
        std::filesystem::remove("lumo.prn");
        std::filesystem::create_directory("lumo.prn");
    };
    view_print_files(m);
    EXPECT_EQ(m.print_file, nullptr) << "the tape goes on on the screen only";
    EXPECT_NE(m.trace_file, nullptr);
    EXPECT_EQ(pf.beeps, 1);
    expect_back();
}

TEST_F(EditorTest, ClearingEmptiesFilesAndTape) {
    ASSERT_TRUE(open_print_files(m));
    std::fputs("old line\r\n", m.print_file);
    std::fputs("old trace\r\n", m.trace_file);
    m.tape_line = "kept in the machine";
    clear_print_files(m);
    EXPECT_EQ(pf.beeps, 1);
    EXPECT_TRUE(pf.commands_run.empty());
    ASSERT_NE(m.print_file, nullptr);
    ASSERT_NE(m.trace_file, nullptr);
    EXPECT_EQ(file_bytes("lumo.prn"), "");
    EXPECT_EQ(file_bytes("lumodbg.prn"), "");
    std::fputs("first\r\n", m.print_file);
    close_print_files(m);
    EXPECT_EQ(file_bytes("lumo.prn"), "first\r\n");
    // The tape's area is 14 rows by 28 columns, 7 to 34. The main screen is all 'm' on 0x71, so
    // blanks on 0x70 can only come from the clearing; column 6, just outside, must keep its 'm'.
    for (int r = 1; r <= 14; ++r) {
        std::string row;
        for (int c = 7; c <= 34; ++c) row += static_cast<char>(pf.char_at(r, c));
        EXPECT_EQ(row, std::string(28, ' ')) << r;
        EXPECT_EQ(attrs_now(r, 7, 28), same(28, 0x70)) << r;
    }
    EXPECT_EQ(pf.char_at(1, 6), 'm');
    // 113 is 0x71, the main screen's attribute: the strip on row 7 is unmarked again once the
    // command is over.
    EXPECT_EQ(attrs_now(7, 61, 14), same(14, 113));
    EXPECT_EQ(pf.attr_at(7, 75), 0x71);
    EXPECT_EQ(m.tape_line, "kept in the machine");
    EXPECT_TRUE(pf.mouse.cursor_shown());
    EXPECT_FALSE(std::filesystem::exists("lumo.$$$"));
}

TEST_F(EditorTest, ClearingWithFilesThatCannotBeRecreated) {
    // The entry inside matters: an empty directory could be removed like a file, one with contents
    // cannot, so lumo.prn can be neither deleted nor created.
    std::filesystem::create_directories("lumo.prn/inside");
    clear_print_files(m);
    EXPECT_EQ(m.print_file, nullptr);
    EXPECT_NE(m.trace_file, nullptr);
    EXPECT_EQ(pf.beeps, 2) << "the clearing beep and one for the file";
    EXPECT_EQ(attrs_now(7, 61, 14), same(14, 113));
}

TEST_F(EditorTest, ClearingWithoutFilesMakesThem) {
    clear_print_files(m);
    EXPECT_NE(m.print_file, nullptr);
    EXPECT_NE(m.trace_file, nullptr);
    EXPECT_TRUE(std::filesystem::exists("lumo.prn"));
    EXPECT_TRUE(std::filesystem::exists("lumodbg.prn"));
    // The one beep is the clearing's own; having no files to delete does not count as a failure.
    EXPECT_EQ(pf.beeps, 1);
}

// In a folder the user cannot write, "£" cannot delete a link planted at lumo.prn, and it
// must not empty the file the link points to instead. Worked in a child process as a user
// without the superuser's right to write anywhere, so the folder is read-only for it too.
TEST(ClearingPrintFiles, InAReadOnlyFolderLeavesTheTargetOfALinkAlone) {
    namespace fs = std::filesystem;
    constexpr uid_t nobody = 65534;
    TempFolder root("lumo_read_only");
    const fs::path folder = root.path() / "machine", victim = root.path() / "victim";
    const std::string victim_text = "the user's own file\r\n";
    fs::create_directory(folder);
    put_file(victim, victim_text);
    fs::create_symlink(victim, folder / "lumo.prn");
    const bool superuser = ::geteuid() == 0;
    if (superuser) {
        ASSERT_EQ(::chmod(root.path().c_str(), 0755), 0);
        // The child must own the folder to change its mode, and own the link's target so that
        // writing through the link would be permitted: an intact target is then the command's
        // doing, not that of file permissions.
        for (const fs::path& p : {folder, victim}) ASSERT_EQ(::chown(p.c_str(), nobody, nobody), 0);
    }
    // Giving up the superuser's rights and changing folder affect the whole process, so a child
    // does both and the test run keeps its own.
    pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, since after setuid the process no longer has the right to change
        // it.
        if (superuser && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(2);
        // Mode 0555 forbids adding or deleting names in the folder, but not writing to an existing
        // file that a link there leads to.
        if (::chdir(folder.c_str()) != 0 || ::chmod(".", 0555) != 0) ::_exit(3);
        HeadlessPlatform pf;
        Machine m;
        m.pf = &pf;
        clear_print_files(m);
        close_print_files(m);
        ::_exit(0);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(folder.c_str(), 0755);
    // Status 3 is excused only after a change of user; an ordinary user made these folders and
    // must be able to enter them, so there it fails below.
    if (superuser && WIFEXITED(status) && WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "an ordinary user cannot reach " << folder
                     << " (a folder above it is closed to others)";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(file_bytes(victim), victim_text);
    // is_symlink looks at the link itself, so this also fails if the link was replaced by a
    // regular file.
    EXPECT_TRUE(fs::is_symlink(folder / "lumo.prn"));
}

}  // namespace
}  // namespace lumo::testing
