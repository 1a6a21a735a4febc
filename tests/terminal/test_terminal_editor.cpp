// The EDIT command lines and the program runner.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "terminal/terminal_editor.hpp"
#include "tests/support/test_support.hpp"

namespace lumo {
namespace {

using Words = std::vector<std::string>;

// A null visual or editor is a variable that is not set; on_path holds the programs the search is
// to find.
struct ChooseCase {
    const char* name;
    const char* visual;
    const char* editor;
    std::set<std::string> on_path;
    Words chosen;
};

// A variable wins without a look at the PATH: code is chosen though only nano is found there. An
// empty EDITOR counts as unset, like a blank VISUAL.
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
        // Answers from the case's own set, so the result does not depend on the editors installed
        // where the test runs.
        auto on_path = [&](const std::string& n) { return c.on_path.count(n) > 0; };
        EXPECT_EQ(choose_editor(c.visual, c.editor, on_path), c.chosen);
    }
}

// $VISUAL and $EDITOR split as a shell splits words, and nothing in them evaluated.
struct SplitCase {
    const char* name;
    const char* text;
    std::optional<Words> words;  // nothing: a quote left open, the variable is unusable
};

// The texts are C++ literals, so one level of backslashes goes before the splitter sees them.
// Quotes open and close within a word without ending it: a'b c'\"d e\"f is the one word ab cd ef.
// Three results must stay apart: blank text gives no words, '' gives one empty word, and an open
// quote gives no list at all.
const SplitCase split_cases[] = {
    {"one word", "vim", Words{"vim"}},
    {"editor and its option", "code -w", Words{"code", "-w"}},
    {"tabs, line ends and runs of blanks", " \tvim  -u\nNONE\t", Words{"vim", "-u", "NONE"}},
    {"double quotes keep a blank", "\"/opt/my editor/bin/ed\" -n",
     Words{"/opt/my editor/bin/ed", "-n"}},
    {"single quotes keep everything", "vim -c 'set nu' '\\\"$x'",
     Words{"vim", "-c", "set nu", "\\\"$x"}},
    {"quotes inside a word join it", "a'b c'\"d e\"f", Words{"ab cd ef"}},
    {"empty quotes are an empty word", "vim -u '' \"\"", Words{"vim", "-u", "", ""}},
    {"backslash keeps a blank", "my\\ editor", Words{"my editor"}},
    {"backslash keeps a quote", "it\\'s", Words{"it's"}},
    {"backslash-newline joins", "vi\\\nm", Words{"vim"}},
    {"backslash in double quotes before $ and quote", "\"a\\$b\\\"c\\\\d\"", Words{"a$b\"c\\d"}},
    {"backslash in double quotes before a letter stays", "\"a\\b\"", Words{"a\\b"}},
    {"trailing backslash stays", "vim\\", Words{"vim\\"}},
    {"dollar is no variable", "$HOME/bin/ed ${X}", Words{"$HOME/bin/ed", "${X}"}},
    {"backquotes run nothing", "`rm -rf x` $(id)", Words{"`rm", "-rf", "x`", "$(id)"}},
    {"semicolon, pipe and ampersand are no commands", "vim;id|cat&&x", Words{"vim;id|cat&&x"}},
    {"globs stay", "*.txt ?", Words{"*.txt", "?"}},
    {"blank text", "  \t ", Words{}},
    {"open single quote", "vim 'abc", std::nullopt},
    {"open double quote", "vim \"abc", std::nullopt},
    {"escaped quote leaves none open", "vim \\\"abc", Words{"vim", "\"abc"}},
};

TEST(TerminalEditor, EditorVariablesSplitAsShellWords) {
    for (const auto& c : split_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(split_shell_words(c.text), c.words);
    }
}

// An unusable VISUAL falls through to EDITOR, whose quoted option loses its quotes; with EDITOR
// unset too, the search of the PATH decides.
TEST(TerminalEditor, AVariableWithAnOpenQuoteIsPassedOver) {
    auto on_path = [](const std::string& n) { return n == "nano"; };
    EXPECT_EQ(choose_editor("vim 'x", "emacs \"-nw\"", on_path), (Words{"emacs", "-nw"}));
    EXPECT_EQ(choose_editor("vim 'x", nullptr, on_path), Words{"nano"});
}

struct CommandCase {
    const char* name;
    const char* line;
    Words editor;
    Words argv;
};

// EDIT in either case is replaced by the editor's words, and backslashes in names turn into
// slashes: schede\index becomes schede/index. Only blanks separate arguments, so a;rm stays one
// name. With no editor an EDIT line gives no arguments, which run_program answers with -1; other
// commands ignore the editor.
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
    // Must stay above dir: members are initialised in order of declaration, and dir takes its path
    // from folder.
    testing::TempFolder folder{"lumo-run"};
    std::filesystem::path dir = folder.path();
};

TEST_F(RunProgram, ExitStatusesAndFailures) {
    // The script writes each argument followed by a bar, which shows where one ends and the next
    // begins, and leaves with status 3. The unnamed stream closes at the end of the statement, so
    // the file is complete before it is run.
    std::string script = (dir / "args.sh").string();
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$@\" > \"" << (dir / "out").string()
                          << "\"\nexit 3\n";
    chmod(script.c_str(), 0755);
    // -1 means that nothing was started, whether the program is missing or the list is empty. An
    // end by signal gives 128 plus its number, as in a shell: SIGTERM is 15, so 143.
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
        EXPECT_EQ(run_program(c.argv), c.status);
    }
    // Only the script case writes this file. Two bars show two arguments, with the blank and the
    // semicolon still inside them.
    std::ifstream in(dir / "out");
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "a b|c;d|");
}

// A name with a slash is checked as a path, a bare one is looked for in the folders of the PATH.
// The empty name must fail: joined to a folder, it would name the folder itself.
TEST_F(RunProgram, FoundOnPath) {
    EXPECT_TRUE(found_on_path("sh"));
    EXPECT_FALSE(found_on_path("no-such-program-here"));
    EXPECT_TRUE(found_on_path("/bin/sh"));
    EXPECT_FALSE(found_on_path((dir / "missing").string()));
    EXPECT_FALSE(found_on_path(""));
}

}  // namespace
}  // namespace lumo
