// lumobas with standard input that is no terminal: answers as lines, screen texts as lines.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/run_program.hpp"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using test::crlf;
using test::put_file;

const std::string lumobas = std::string(LUMO_BIN_DIR) + "/lumobas";

class PipeMode : public ::testing::Test {
  protected:
    test::TempFolder dir;

    void SetUp() override {
        if (!std::filesystem::exists(lumobas)) GTEST_SKIP() << lumobas << " is not built";
        put_file(dir.path() / "lumo.tbl", crlf({"A+     K# = 2: GOSUB SOMMA"}));
        put_file(dir.path() / "lumolib.001", crlf({"REM testa"}));
        put_file(dir.path() / "lumolib.002", crlf({"SYSTEM"}));
        put_file(dir.path() / "P.LST", "A+\nX\nA+\n");  // LF line ends read alike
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
    EXPECT_EQ(test::file_bytes(dir.path() / "P.BAS"),
              crlf({"REM testa", "", "K# = 2: GOSUB SOMMA", "Voce non trovata!",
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
    EXPECT_EQ(test::file_bytes(dir.path() / "P.BAS"),
              crlf({"REM testa", "", "K# = 2: GOSUB SOMMA", "Voce non trovata!",
                    "K# = 2: GOSUB SOMMA", "", "SYSTEM"}));
}

// Screen lines that cannot be written for a full disk (not for a reader that went away) are
// no success: the translation is done all the same, and the failure told.
TEST_F(PipeMode, AFullOutputIsToldWithStatus1) {
    const auto run =
        test::run_program({lumobas}, dir.path(), "P.LST\n", 60, test::Output::full_device);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "lumobas: the screen lines could not be written to standard output: No space left "
              "on device\n");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "P.BAS"));
}

// Files that are no regular files are told at once: a FIFO nobody writes to is never waited
// on and /dev/zero (bytes without end or line end) never read. A listing is a file not
// found; the table or a library makes the folder one that misses a file lumobas needs, which
// it names before it starts (exit status 1).
struct SpecialFileCase {
    const char* name;
    const char* file;
    bool fifo;  // otherwise a link to /dev/zero
    const char* answers;
    bool refused_at_start;
};

const SpecialFileCase special_files[] = {
    {"ListingDevZero", "Z.LST", false, "Z.LST\n", false},
    {"ListingFifo", "Z.LST", true, "Z.LST\n", false},
    {"TableFifo", "lumo.tbl", true, "\n", true},
    {"TableDevZero", "lumo.tbl", false, "\n", true},
    {"HeadFifo", "lumolib.001", true, "P.LST\n", true},
    {"TailDevZero", "lumolib.002", false, "P.LST\n", true},
};

class SpecialFiles : public PipeMode, public ::testing::WithParamInterface<SpecialFileCase> {};

TEST_P(SpecialFiles, AreRefusedAtOnce) {
    const SpecialFileCase& c = GetParam();
    const fs::path file = dir.path() / c.file;
    fs::remove(file);
    if (c.fifo)
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    else
        fs::create_symlink("/dev/zero", file);
    const auto run = test::run_program({lumobas}, dir.path(), c.answers, 20);
    ASSERT_NE(run.status, -1) << "lumobas did not end by itself";
    if (c.refused_at_start) {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(std::string("cannot read ") + c.file + " in the folder "),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("(not a regular file)"), std::string::npos) << run.err;
        return;
    }
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("File non trovato !"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Files, SpecialFiles, ::testing::ValuesIn(special_files),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace lumo
