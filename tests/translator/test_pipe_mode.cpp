// lumobas with standard input that is no terminal: answers as lines, screen texts as lines.
#include <gtest/gtest.h>

#include "test_support.hpp"

namespace lumo {
namespace {

using test::crlf_lines;
using test::write_bytes;

const std::string lumobas = std::string(LUMO_BIN_DIR) + "/lumobas";

class PipeMode : public ::testing::Test {
  protected:
    test::TempDir dir;

    void SetUp() override {
        if (!std::filesystem::exists(lumobas)) GTEST_SKIP() << lumobas << " is not built";
        write_bytes(dir.path() / "lumo.tbl", crlf_lines({"A+     K# = 2: GOSUB SOMMA"}));
        write_bytes(dir.path() / "lumolib.001", crlf_lines({"REM testa"}));
        write_bytes(dir.path() / "lumolib.002", crlf_lines({"SYSTEM"}));
        write_bytes(dir.path() / "P.LST", "A+\nX\nA+\n");  // LF line ends read alike
    }
};

TEST_F(PipeMode, SameFlowOnPlainLines) {
    const auto run = test::run_program({lumobas}, dir.path(), "MANCA\nP.LST\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "Nome del file da tradurre? \n"
              "File non trovato !\n"
              "Nome del file da tradurre? \n"
              "Numero passi :  3 \n"
              "  2 \n"
              "Trovati 1 errori.\n");
    EXPECT_EQ(test::read_bytes(dir.path() / "P.BAS"),
              crlf_lines({"REM testa", "", "K# = 2: GOSUB SOMMA", "Voce non trovata!",
                          "K# = 2: GOSUB SOMMA", "", "SYSTEM"}));
}

TEST_F(PipeMode, EmptyLineOrEndOfInputEnds) {
    for (const char* input : {"\n", "", "MANCA\n"}) {
        const auto run = test::run_program({lumobas}, dir.path(), input);
        EXPECT_EQ(run.status, 0) << input;
        EXPECT_EQ(run.err, "") << input;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "P.BAS"));
    }
}

TEST_F(PipeMode, AnswerWithCarriageReturn) {
    const auto run = test::run_program({lumobas}, dir.path(), "P.LST\r\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "P.BAS"));
}

// A reader that went away (lumobas ... | head -1) must not stop the translation or turn
// the exit status into a signal's.
TEST_F(PipeMode, ReaderGoneTranslatesAndEndsWithZero) {
    const auto run =
        test::run_program({lumobas}, dir.path(), "P.LST\n", 60, test::Output::closed_pipe);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(test::read_bytes(dir.path() / "P.BAS"),
              crlf_lines({"REM testa", "", "K# = 2: GOSUB SOMMA", "Voce non trovata!",
                          "K# = 2: GOSUB SOMMA", "", "SYSTEM"}));
}

}  // namespace
}  // namespace lumo
