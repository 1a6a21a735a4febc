// The programs' command lines: options, values, operands, --help and --version, mistakes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/command_line.hpp"

namespace lumo {
namespace {

// The command line that the cases below are read against. An empty value name makes "fresh" a
// flag, while "decimals" names N and so needs a value. The closing 1 is the number of operands
// allowed, which is why the second of two is refused. --help and --version work without being
// listed.
const ProgramUsage usage{"prog",
                         "[OPTION]... [FILE]",
                         "Does things.",
                         {{"fresh", "", "start cleared"}, {"decimals", "N", "the setting"}},
                         "Exit status: 0.",
                         1};

struct LineCase {
    const char* name;
    std::vector<const char*> args;
    // True when the call has already dealt with the command line, be it with help, the version or
    // a mistake. The status then tells them apart: 2 for a mistake, 0 for the others.
    bool answered;
    int status;
    std::string options;  // name=value pairs as read, blank-separated
    std::string operands;
    // Looked at only when the status is not 0. In those rows the options and operands are not
    // compared.
    const char* err_has;
};

const LineCase line_cases[] = {
    {"nothing", {}, false, 0, "", "", ""},
    {"flag", {"--fresh"}, false, 0, "fresh=", "", ""},
    {"value after an equals sign", {"--decimals=4"}, false, 0, "decimals=4", "", ""},
    {"value as the next word", {"--decimals", "4", "x.lst"}, false, 0, "decimals=4", "x.lst", ""},
    {"empty value", {"--decimals="}, false, 0, "decimals=", "", ""},
    {"operand", {"card.905"}, false, 0, "", "card.905", ""},
    {"a lone dash is an operand", {"-"}, false, 0, "", "-", ""},
    {"double dash ends the options", {"--", "--fresh"}, false, 0, "", "--fresh", ""},
    {"help", {"--help"}, true, 0, "help=", "", ""},
    {"version", {"--version"}, true, 0, "version=", "", ""},
    {"help wins over operands", {"a", "b", "--help"}, true, 0, "help=", "a b", ""},
    {"unknown option", {"--frsh"}, true, 2, "", "", "unknown option --frsh"},
    {"short option", {"-f"}, true, 2, "", "", "unknown option -f"},
    {"value missing", {"--decimals"}, true, 2, "", "", "--decimals needs N"},
    {"value to a flag", {"--fresh=1"}, true, 2, "", "", "--fresh takes no value"},
    {"operand too many", {"a", "b"}, true, 2, "", "", "unexpected operand b"},
};

TEST(CommandLine, ReadAsTheCasesSay) {
    for (const LineCase& c : line_cases) {
        SCOPED_TRACE(c.name);
        // No null pointer is put behind the last word, so the reader must go by the count. The
        // case of a missing value, where --decimals comes last, depends on that.
        std::vector<const char*> argv{"prog"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::ostringstream out, err;
        CommandLine line =
            read_command_line(static_cast<int>(argv.size()), argv.data(), usage, out, err);
        EXPECT_EQ(line.answered, c.answered);
        EXPECT_EQ(line.status, c.status);
        // A mistake must leave the normal output empty and put both the reason and the hint on the
        // error stream.
        if (c.status != 0) {
            EXPECT_NE(err.str().find(c.err_has), std::string::npos) << err.str();
            EXPECT_NE(err.str().find("Try 'prog --help'"), std::string::npos);
            EXPECT_EQ(out.str(), "");
            continue;
        }
        std::string options, operands;
        // A flag has an empty value and so shows as "fresh=", the same form as an option given an
        // empty value.
        for (const auto& [name, value] : line.options)
            options += (options.empty() ? "" : " ") + name + "=" + value;
        for (const auto& o : line.operands) operands += (operands.empty() ? "" : " ") + o;
        EXPECT_EQ(options, c.options);
        EXPECT_EQ(operands, c.operands);
        EXPECT_EQ(err.str(), "");
    }
}

TEST(CommandLine, HelpListsEveryOptionAndVersionNamesTheProgram) {
    std::ostringstream out, err;
    const char* argv[] = {"prog", "--help"};
    read_command_line(2, argv, usage, out, err);
    const std::string help = out.str();
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(help.rfind("Usage: prog [OPTION]... [FILE]\nDoes things.\n", 0), 0u) << help;
    for (const char* shown :
         {"--fresh ", "--decimals N ", "start cleared", "--help ", "--version ", "Exit status: 0."})
        EXPECT_NE(help.find(shown), std::string::npos) << shown;
    EXPECT_EQ(version_text("prog").rfind("prog ", 0), 0u);
}

}  // namespace
}  // namespace lumo
