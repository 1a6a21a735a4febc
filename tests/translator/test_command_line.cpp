// lumobas with a listing named on its command line: no question, the screen's texts on
// standard error, the output named by the question's rule or given, the decimal setting from
// --decimals or lumo.inf, and an exit status for each way it ends.
#include <gtest/gtest.h>

#include "tests/support/run_program.hpp"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using test::crlf;
using test::file_bytes;
using test::put_file;
using Lines = std::vector<std::string>;

const std::string lumobas = std::string(LUMO_BIN_DIR) + "/lumobas";

// Each test gets a fixture, and so a folder, of its own, but the cases looped over inside a test
// share it: what one run writes is still there for the next.
class CommandLine : public ::testing::Test {
  protected:
    test::TempFolder dir;

    void SetUp() override {
        if (!fs::exists(lumobas)) GTEST_SKIP() << lumobas << " is not built";
        // The table knows A+ and AV alone, which is what makes the X in X.LST a step that cannot
        // be translated.
        put_file(dir.path() / "lumo.tbl", crlf({"A+     K# = 2: GOSUB SOMMA", "AV     AV:"}));
        put_file(dir.path() / "lumolib.001",
                 crlf({"REM testa", "REM Decimal setting (0 to 15): change it here.", "ND# = 2"}));
        put_file(dir.path() / "lumolib.002", crlf({"SYSTEM"}));
        put_file(dir.path() / "P.LST", crlf({"AV", "A+"}));
        put_file(dir.path() / "X.LST", crlf({"AV", "X"}));
    }
    // Standard input is empty, so a question would get no answer.
    test::RunResult run(const Lines& arguments) {
        Lines argv = {lumobas};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return test::run_program(argv, dir.path(), "");
    }
    std::string program(const std::string& name) { return file_bytes(dir.path() / name); }
};

// The output is the first library, the steps and the second library, with an empty line between
// them. An output name not given is the listing's with .BAS in place of .LST, and -- ends the
// options.
TEST_F(CommandLine, TranslatedWholeEndsWithZero) {
    const struct {
        Lines arguments;
        const char* output;
    } cases[] = {
        {{"P.LST"}, "P.BAS"},
        {{"P.LST", "ALTRO.BAS"}, "ALTRO.BAS"},
        {{"--", "P.LST", "sub/P.BAS"}, "sub/P.BAS"},
    };
    // The folder has to be there beforehand: the case manca/P.BAS below shows that a missing one
    // is not made.
    fs::create_directory(dir.path() / "sub");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        const auto r = run(c.arguments);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "");  // nothing is asked
        EXPECT_EQ(r.err, "Numero passi :  2 \nlumobas: " + std::string(c.output) + " written\n");
        EXPECT_EQ(program(c.output),
                  crlf({"REM testa",
                        "REM Decimal setting 2, the calculator's own, the machine folder having no "
                        "lumo.inf (0 to 15): change it here as on the machine.",
                        "ND# = 2", "", "AV:", "K# = 2: GOSUB SOMMA", "", "SYSTEM"}));
    }
}

TEST_F(CommandLine, DecimalSettingFromTheOptionOrLumoInf) {
    // The file stays in place for all three cases, so the first two show that the option goes
    // before it, a 0 counting as a given value. The blanks around the 7 do not matter.
    put_file(dir.path() / "lumo.inf", " 7 \r\nOFF\r\nOFF\r\nUNLOCK\r\n");
    const struct {
        Lines arguments;
        const char* setting_lines;
    } cases[] = {
        {{"--decimals", "4", "P.LST"},
         "REM Decimal setting 4, given with --decimals (0 to 15): change it here as on the "
         "machine.\r\nND# = 4\r\n"},
        {{"--decimals=0", "P.LST"},
         "REM Decimal setting 0, given with --decimals (0 to 15): change it here as on the "
         "machine.\r\nND# = 0\r\n"},
        {{"P.LST"},
         "REM Decimal setting 7, as lumo.inf of the machine folder has it (0 to 15): change it "
         "here as on the machine.\r\nND# = 7\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting_lines);
        EXPECT_EQ(run(c.arguments).status, 0);
        // The settings 4, 0 and 7 differ from one another and from the library's 2, so a P.BAS
        // left by an earlier case would fail here.
        EXPECT_NE(program("P.BAS").find(c.setting_lines), std::string::npos) << program("P.BAS");
    }
}

TEST_F(CommandLine, NotTranslatedWholeEndsWithOne) {
    // One line of 2000 bytes is over the bound of 1024, and the whole listing is refused instead
    // of being translated up to the cut.
    put_file(dir.path() / "LUNGO.LST", std::string(2000, 'A') + "\r\n");
    const struct {
        const char* what;
        Lines arguments;
        const char* said;     // on standard error
        const char* written;  // the output that is there afterwards, or ""
    } cases[] = {
        {"a missing listing",
         {"MANCA.LST"},
         "File non trovato !\nlumobas: MANCA.LST was not found: MANCA.BAS was not written\n",
         ""},
        {"a line not translated",
         {"X.LST"},
         "Numero passi :  2 \n  2 \nTrovati 1 errori.\nlumobas: X.BAS written, with lines it "
         "could not translate\n",
         "X.BAS"},
        {"a listing read in part",
         {"LUNGO.LST"},
         "lumobas: LUNGO.LST is longer than lumobas reads (8192 lines of 1024 bytes, from a file of "
         "at most 16 MiB): nothing was translated\n",
         ""},
        {"an output that cannot be written",
         {"P.LST", "manca/P.BAS"},
         "Numero passi :  2 \nlumobas: manca/P.BAS cannot be written (No such file or directory): "
         "nothing was translated\n",
         ""},
        {"--after before no half card",
         {"--after", "X.LST", "P.LST"},
         "lumobas: P.LST is no half card, which is what --after comes before: nothing was "
         "translated\n",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = run(c.arguments);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.said);
        // An empty text in written equals none of the four names, so then none of them may exist.
        for (const char* name : {"MANCA.BAS", "X.BAS", "LUNGO.BAS", "P.BAS"})
            EXPECT_EQ(fs::exists(dir.path() / name), std::string(c.written) == name) << name;
        // The next cases expect no X.BAS in the same folder.
        fs::remove(dir.path() / "X.BAS");
    }
}

// 16 and -1 lie outside 0 to 15, 2.5 and the empty text are no whole numbers, a third file name is
// one too many, and --decimal is not taken as short for --decimals.
TEST_F(CommandLine, UnreadableCommandLineEndsWithTwo) {
    for (const Lines& arguments : std::vector<Lines>{{"--decimals", "16", "P.LST"},
                                                     {"--decimals", "-1", "P.LST"},
                                                     {"--decimals", "2.5", "P.LST"},
                                                     {"--decimals", "", "P.LST"},
                                                     {"P.LST", "P.BAS", "TERZO"},
                                                     {"--decimal", "2", "P.LST"}}) {
        // The trace reads two arguments, so a case added here needs at least two.
        SCOPED_TRACE(arguments[0] + " " + arguments[1]);
        const auto r = run(arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("lumobas --help"), std::string::npos) << r.err;
        // P.LST could be translated, so the absence of P.BAS shows that the command line was
        // refused before the output was written.
        EXPECT_FALSE(fs::exists(dir.path() / "P.BAS"));
    }
}

}  // namespace
}  // namespace lumo
