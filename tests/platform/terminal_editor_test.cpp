// The EDIT command lines and the program runner.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/terminal_editor.hpp"
#include "tests/support/test_support.hpp"

namespace lumo {
namespace {

using Words = std::vector<std::string>;

// Checks the path from an EDIT command line to a finished process. choose_editor picks the
// editor's words, command_argv puts them in front of the file names, and run_program starts the
// resulting argument list and returns its status. The first two are driven by tables with no
// process started; the last runs real programs from a temporary folder. An empty word list stands
// for no editor or nothing to run.
struct ChooseCase {
    const char* name;
    const char* visual;
    const char* editor;
    std::set<std::string> on_path;
    Words chosen;
};

const ChooseCase choose_cases[] = {
    {"VISUAL first", "code -w", "vim", {"nano"}, {"code", "-w"}},
    {"EDITOR next", nullptr, "vim", {"nano"}, {"vim"}},
    {"blank VISUAL counts as unset", "  ", "emacs -nw", {}, {"emacs", "-nw"}},
    {"editor on the PATH", nullptr, nullptr, {"editor", "nano", "vi"}, {"editor"}},
    {"then nano", nullptr, nullptr, {"nano", "vi"}, {"nano"}},
    {"then vi", nullptr, "", {"vi"}, {"vi"}},
    {"none at all", nullptr, nullptr, {}, {}},
};

TEST(TerminalEditor, ChoosingTheEditor) {
    for (const auto& c : choose_cases) {
        SCOPED_TRACE(c.name);
        // Answers from the row's own set, so the result does not depend on which programs the
        // machine has installed.
        auto on_path = [&](const std::string& n) { return c.on_path.count(n) > 0; };
        EXPECT_EQ(choose_editor(c.visual, c.editor, on_path), c.chosen);
    }
}

struct CommandCase {
    const char* name;
    const char* line;
    Words editor;
    Words argv;
};

// Words are split at blanks only and backslashes turn into slashes, so "EDIT schede\index" with
// nano gives nano and schede/index. A line that is not EDIT ignores the editor: "true x\y" gives
// true and x/y.
const CommandCase command_cases[] = {
    {"card index", "EDIT schede\\index", {"nano"}, {"nano", "schede/index"}},
    {"two files, separate arguments",
     "EDIT lumo.prn lumodbg.prn",
     {"vi"},
     {"vi", "lumo.prn", "lumodbg.prn"}},
    {"editor with its own arguments", "EDIT lumo.prn", {"code", "-w"}, {"code", "-w", "lumo.prn"}},
    {"lower-case edit", "edit a.txt", {"vi"}, {"vi", "a.txt"}},
    {"extra blanks", "  EDIT   a.txt  ", {"vi"}, {"vi", "a.txt"}},
    {"quotes and semicolons are no shell", "EDIT a;rm b", {"vi"}, {"vi", "a;rm", "b"}},
    {"no editor found", "EDIT a.txt", {}, {}},
    {"other command runs as it stands", "true x\\y", {"vi"}, {"true", "x/y"}},
    {"empty line", "   ", {"vi"}, {}},
};

TEST(TerminalEditor, CommandLineToArguments) {
    for (const auto& c : command_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(command_argv(c.line, c.editor), c.argv);
    }
}

class RunProgram : public ::testing::Test {
  protected:
    testing::TempFolder folder{"lumo-run"};
    // Initialised from folder, so it must stay declared after it.
    std::filesystem::path dir = folder.path();
};

TEST_F(RunProgram, ExitStatusesAndFailures) {
    std::string script = (dir / "args.sh").string();
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // before it is run. It writes each argument followed by a bar, then exits with 3.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$@\" > \"" << (dir / "out").string()
                          << "\"\nexit 3\n";
    // A file made by ofstream has no execute permission.
    chmod(script.c_str(), 0755);
    struct Case {
        const char* name;
        Words argv;
        int status;
    } cases[] = {
        {"success", {"true"}, 0},
        {"failure", {"false"}, 1},
        {"exit status passed through, arguments kept apart", {script, "a b", "c;d"}, 3},
        {"no such program", {"/nonexistent/editor"}, -1},
        {"nothing to run", {}, -1},
        {"ended by a signal", {"sh", "-c", "kill -TERM $$"}, 128 + 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Death by a signal is reported as 128 plus its number, so SIGTERM, 15, gives 143. A
        // program that cannot be started gives -1.
        EXPECT_EQ(run_program(c.argv), c.status);
    }
    std::ifstream in(dir / "out");
    std::stringstream got;
    got << in.rdbuf();
    // The blank and the semicolon arrived inside their arguments, so no shell split the words
    // again.
    EXPECT_EQ(got.str(), "a b|c;d|");
}

TEST_F(RunProgram, FoundOnPath) {
    EXPECT_TRUE(found_on_path("sh"));
    EXPECT_FALSE(found_on_path("no-such-program-here"));
    EXPECT_TRUE(found_on_path("/bin/sh"));
    EXPECT_FALSE(found_on_path((dir / "missing").string()));
    EXPECT_FALSE(found_on_path(""));
}

}  // namespace
}  // namespace lumo
