// The three programs answer --help and --version as any program does, without starting the
// calculator or the translator, and refuse what they do not know with status 2.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_program.hpp"

namespace lumo::test {
namespace {

struct ProgramCase {
    const char* program;
};

const ProgramCase programs[] = {{"lumosim"}, {"lumokeys"}, {"lumobas"}};

TEST(CommandLines, HelpAndVersionEndAtOnce) {
    TempFolder empty("lumo_cli");
    for (const ProgramCase& c : programs) {
        SCOPED_TRACE(c.program);
        const std::string path = std::string(LUMO_BIN_DIR) + "/" + c.program;
        RunResult help = run_program({path, "--help"}, empty.path(), "1+{state}", 10);
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out.rfind(std::string("Usage: ") + c.program + " ", 0), 0u) << help.out;
        EXPECT_NE(help.out.find("--version"), std::string::npos);
        EXPECT_EQ(help.err, "");
        RunResult version = run_program({path, "--version"}, empty.path(), "", 10);
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, std::string(c.program) + " 0.1\n");
        RunResult wrong = run_program({path, "--no-such-option"}, empty.path(), "", 10);
        EXPECT_EQ(wrong.status, 2);
        EXPECT_EQ(wrong.out, "");
        EXPECT_NE(wrong.err.find("unknown option --no-such-option"), std::string::npos);
    }
}

}  // namespace
}  // namespace lumo::test
