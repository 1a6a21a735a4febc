// The machine told in lines of text (the text mode's report): sessions of PC keys on the real
// machine folder, each against every line it must give, in order, and nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/core.hpp"
#include "core/text_report.hpp"
#include "platform/headless.hpp"
#include "tests/support/machine_template.hpp"
#include "tests/support/test_support.hpp"

namespace lumo::testing {
namespace {

namespace fs = std::filesystem;

// The headless back end doing what the text mode's does with the report: asking for its lines
// after every key and pass and before every wait, handing it every key read, and a line for a
// beep.
class TextTestPlatform : public HeadlessPlatform {
  public:
    // Both pointers stay null until the fixture's start() sets them, so every use below tests them
    // first.
    TextReport* report = nullptr;
    std::vector<std::string>* lines = nullptr;

    void present(bool now) override {
        HeadlessPlatform::present(now);
        tell(now);
    }
    std::string read_key() override {
        // A key that the report takes comes back as an empty string, which is how "=" can list the
        // registers without the main loop seeing a key.
        std::string k = HeadlessPlatform::read_key();
        return !k.empty() && report && report->key_read(k) ? "" : k;
    }
    std::string wait_key() override {
        // Told before the base class waits, so the changes are already in the lines even if the
        // wait ends with an exception.
        tell(true);
        return HeadlessPlatform::wait_key();
    }
    void wait_for_input(int max_ms) override {
        tell(true);
        HeadlessPlatform::wait_for_input(max_ms);
    }
    void sleep(double seconds) override {
        tell(true);
        HeadlessPlatform::sleep(seconds);
    }
    void sleep_until_press(double seconds) override {
        tell(true);
        HeadlessPlatform::sleep_until_press(seconds);
    }
    // The fields a run owes drawn first, but on a run's own passes.
    void tell(bool drawn) {
        // The owed fields are drawn before tell_changes looks for differences; the other way
        // round, their new values would be missing from this telling.
        if (drawn && before_frame) before_frame();
        if (report) report->tell_changes();
    }
    void beep() override {
        HeadlessPlatform::beep();
        // The beep goes into the same list that the report writes to, so a test can check its
        // place among the other lines.
        if (lines) lines->push_back("bip");
    }
};

// Each test calls start() first, then session() with its keys. Members are destroyed in reverse
// order, so inside, built on the folder's path, goes before the folder itself.
class TextReportTest : public ::testing::Test {
  protected:
    TempFolder folder{"lumo_text"};
    TextTestPlatform pf;
    Machine m;
    std::vector<std::string> lines;
    // Optional because the report needs its language, which is known only when start() is called.
    std::optional<TextReport> report;
    std::optional<InFolder> inside;

    // The order matters: the folder is filled before it is entered, and the report is connected to
    // the platform before start_up runs. tell_start comes last, so its settings are those of a
    // machine already started.
    void start(Language language = Language::italian) {
        make_machine_folder(folder.path());
        inside.emplace(folder.path());
        pf.driver_installed = false;
        report.emplace(m, language, [this](const std::string& l) { lines.push_back(l); });
        pf.report = &*report;
        pf.lines = &lines;
        pf.events = &*report;
        start_up(m, pf);
        report->tell_start();
    }
    void TearDown() override {
        // Cut off first, so that nothing done while the machine is released reaches the report
        // through this pointer.
        pf.events = nullptr;
        release_machine(m);
    }

    // PC keys as the terminal gives them, worked by the real main loop until it waits for
    // more; the lines told meanwhile, the start's left out.
    std::vector<std::string> session(const std::vector<std::string>& keys) {
        for (const std::string& k : keys) pf.keys.push_back(k);
        // The loop has two normal ends: the machine is switched off, or the keys run out and the
        // exception leaves the pass. Keys are appended and the machine is kept, so a second call
        // goes on from the first.
        try {
            while (!m.ended) main_loop_pass(m);
        } catch (const InputExhausted&) {
        }
        // The first two lines are the start's, so start() must have run. A second call returns the
        // earlier session's lines as well, unless the test cuts the list back to two.
        return std::vector<std::string>(lines.begin() + 2, lines.end());
    }
    // One key for each byte, so only ASCII text can be given; "\r" in it is the Enter key.
    static std::vector<std::string> typed(const std::string& text) {
        std::vector<std::string> keys;
        for (char c : text) keys.push_back(std::string(1, c));
        return keys;
    }
};

std::string fkey(int n) {
    return two_byte_key(scan_of_function_key(n));
}

// The amount ends at column 24: 19 blanks and the 5 characters of 37.50. A shorter 5.00 needs 20
// blanks for the same column.
const std::string tape_37_50 = std::string(19, ' ') + "37.50  A♦";

TEST_F(TextReportTest, TheStartTellsTheSettingsAndTheKeysThatHelp) {
    start();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "calcomera accesa: DECIMALI 2, REG OFF, PRG OFF, BLOC UNLOCK");
    EXPECT_EQ(lines[1], "F1 aiuto, = registri, F10 spegne");
}

TEST_F(TextReportTest, ACalculationIsItsTapeWithTheEntryLinesMarked) {
    start();
    // The entry is told again at each key, its point included. 12.5 times 3 is 37.5, printed as
    // 37.50 with the two decimals set at the start.
    EXPECT_EQ(
        session(typed("12.5+3x")),
        (std::vector<std::string>{"battuto: 1", "battuto: 12", "battuto: 12.", "battuto: 12.5",
                                  "12.5   +", "battuto: 3", " 3   x", tape_37_50}));
}

TEST_F(TextReportTest, TheErrorLightWithItsMeaningAndTheSwitchesAsTheyChange) {
    start();
    // The second "0" expected below comes with the l key: in the English test, which has no l, REG
    // ON follows the error directly. The right arrow then takes the decimals from 2 to 3.
    std::vector<std::string> keys = typed("0:l");
    for (const std::string& k : {fkey(7), fkey(9), fkey(9), two_byte_key(scan_right)})
        keys.push_back(k);
    EXPECT_EQ(session(keys),
              (std::vector<std::string>{
                  "battuto: 0", "errore 3: divisione per zero o radice di un numero negativo", "0",
                  "spia ERR. spenta", "REG ON", "BLOC LOCK", "BLOC UNLOCK", "DECIMALI 3"}));
}

TEST_F(TextReportTest, EqualsReadsTheRegistersThatAreNotZeroAndTakesNothingFromTheMachine) {
    start();
    EXPECT_EQ(session({"="}), (std::vector<std::string>{"registri a zero", "Timer 0.000"}));
    // Drops the first reading but keeps the two start lines that session() skips.
    lines.resize(2);
    EXPECT_EQ(session(typed("12.5+3x=")).back(), "Timer 0.000");
    // M, A and R are told and the registers still at zero are not, so the whole reading is four
    // lines with the timer.
    std::vector<std::string> told(lines.end() - 4, lines.end());
    EXPECT_EQ(told, (std::vector<std::string>{"M 3", "A 37.50", "R 37.5", "Timer 0.000"}));
    EXPECT_EQ(pf.beeps, 0) << "no key of the machine was given";
}

// A program recorded, then run from a jump key: its start and its stop with the step, its
// printed lines between them.
TEST_F(TextReportTest, ARunsStartAndStopWithTheStep) {
    start();
    std::vector<std::string> keys = {fkey(7)};
    // Six characters make four steps: "av" is AV, "a" with Enter is A♦, and + and s are one each.
    for (const std::string& k : typed("av+a\rs")) keys.push_back(k);
    keys.push_back(fkey(7));
    for (const std::string& k : typed("5v")) keys.push_back(k);
    // AV at step 1 is the place the V key jumps to, so the run starts at step 2. It adds 5, prints
    // 5.00, and stops at S in step 4, leaving step 5 as the next.
    EXPECT_EQ(session(keys),
              (std::vector<std::string>{
                  "REG ON", "001  AV", "002   +", "003  A♦", "004   S", "REG OFF", "battuto: 5",
                  "V", "programma avviato dal passo 2", std::string(20, ' ') + "5.00  A♦",
                  "programma fermo, riparte dal passo 5"}));
}

TEST_F(TextReportTest, HelpPagesAsTextTurnedByThePageKeysAndClosed) {
    start();
    std::vector<std::string> told =
        session({fkey(1), two_byte_key(scan_page_down), two_byte_key(scan_page_up), "q"});
    ASSERT_GE(told.size(), 4u);
    EXPECT_EQ(told.front(), "Aiuto");
    EXPECT_EQ(told.back(), "fine: Aiuto");
    std::vector<std::string> titles;
    // Only lines that begin with the title count, and 11 characters reach just past the page
    // number. Three titles show that a page is told again at each turn.
    for (const std::string& l : told)
        if (l.rfind(" AIUTO  ", 0) == 0) titles.push_back(l.substr(0, 11));
    EXPECT_EQ(titles, (std::vector<std::string>{" AIUTO  1/7", " AIUTO  2/7", " AIUTO  1/7"}));
    for (const std::string& l : told) {
        EXPECT_FALSE(l.empty()) << "blank rows are left out";
        // For an empty line both sides are the largest size value and this would pass, so the
        // check above is needed too.
        EXPECT_EQ(l.find_last_not_of(' '), l.size() - 1) << "no trailing blanks: " << l;
        EXPECT_EQ(l.find("↑", 70), std::string::npos) << "the corner arrows are the mouse's";
    }
}

TEST_F(TextReportTest, TheMemoryScreenAsText) {
    start();
    std::vector<std::string> keys = {fkey(7)};
    for (const std::string& k : typed("a+")) keys.push_back(k);
    keys.push_back(fkey(7));
    for (const std::string& k : typed("2+")) keys.push_back(k);
    keys.push_back(fkey(3));
    keys.push_back("\x1b");
    std::vector<std::string> told = session(keys);
    // Skips the lines of the recording and the sum, which other tests cover.
    auto at = std::find(told.begin(), told.end(), "Memoria");
    ASSERT_NE(at, told.end());
    // Unlike the "=" reading, the screen lists registers at zero too, from B to F/.
    EXPECT_EQ(std::vector<std::string>(at, told.end()),
              (std::vector<std::string>{"Memoria", "MEMORIA DELLA CALCOMERA", "M 2", "A 2.00",
                                        "R 2", "B 0", "B/ 0", "C 0", "C/ 0", "D 0", "D/ 0", "E 0",
                                        "E/ 0", "F 0", "F/ 0", "Instruction Pointer : 001",
                                        "001 A+", "un tasto chiude la memoria", "fine: Memoria"}));
}

TEST_F(TextReportTest, TheCardDialogItsFieldAndAMissingCard) {
    start();
    std::vector<std::string> keys = {fkey(2)};
    for (const std::string& k : typed("901\r")) keys.push_back(k);
    keys.push_back(fkey(2));
    for (const std::string& k : typed("555\rx")) keys.push_back(k);
    EXPECT_EQ(session(keys),
              (std::vector<std::string>{
                  "Schede", "LETTURA SCHEDA", "Num. scheda: [001-999]", "Num. scheda: 9 [001-999]",
                  "Num. scheda: 90 [001-999]", "Num. scheda: 901 [001-999]", "fine: LETTURA SCHEDA",
                  "Schede", "LETTURA SCHEDA", "Num. scheda: [001-999]", "Num. scheda: 5 [001-999]",
                  "Num. scheda: 55 [001-999]", "Num. scheda: 555 [001-999]",
                  "SCHEDA NON ESISTENTE !", "fine: LETTURA SCHEDA"}));
    // Read after the missing card 555 as well, so step 1 must still be AV at that point.
    EXPECT_EQ(m.steps[1], "AV");
}

// The commands are named as the picture names them before they work; the editor's end is
// told, and so are what they change.
TEST_F(TextReportTest, CommandsAreNamedAndWhatTheyChangeTold) {
    start();
    std::vector<std::string> keys = typed("5");
    for (int f : {5, 6, 4}) keys.push_back(fkey(f));
    keys.push_back(fkey(7));
    keys.push_back(fkey(12));
    // REG OFF has no key of its own here: F12 clears the switch that F7 had just put on.
    EXPECT_EQ(session(keys), (std::vector<std::string>{"battuto: 5", "Vedi stampe",
                                                       "fine: Vedi stampe", "Cancella st.", "bip",
                                                       "Indice schede", "fine: Indice schede",
                                                       "REG ON", "AZZERA TUTTO", "REG OFF", ""}));
    // F5 and F4 each leave a command, in the order pressed; F6 between them leaves none.
    EXPECT_EQ(pf.commands_run,
              (std::vector<std::string>{"EDIT lumo.prn lumodbg.prn", "EDIT schede\\index"}));
}

TEST_F(TextReportTest, AnUnknownKeyBeepsAndSwitchingOffIsTheLastLine) {
    start();
    EXPECT_EQ(session({"!", fkey(10)}), (std::vector<std::string>{"bip", "SPEGNI"}));
    EXPECT_TRUE(m.ended);
    // Called by hand, since the session ends with the main loop. The argument chooses between the
    // two closing lines.
    report->tell_end(true);
    EXPECT_EQ(lines.back(), "calcomera spenta");
    report->tell_end(false);
    EXPECT_EQ(lines.back(), "calcomera lasciata, ripresa alla prossima partenza");
}

// In English the report's texts have English beside them; the machine's own (the tape, the
// switches) are as they are, and the help pages are the English ones.
TEST_F(TextReportTest, EnglishBesideTheItalian) {
    // Set before start(), so it already holds while the machine starts; the report's own language
    // is the argument.
    ScopedEnv lang("LUMO_LANG", "en");
    start(Language::english);
    EXPECT_EQ(lines[0], "calcomera accesa (machine on): DECIMALI 2, REG OFF, PRG OFF, BLOC UNLOCK");
    std::vector<std::string> keys = typed("0:");
    keys.push_back(fkey(7));
    keys.push_back(fkey(1));
    keys.push_back("q");
    std::vector<std::string> told = session(keys);
    ASSERT_GE(told.size(), 5u);
    EXPECT_EQ(told[0], "battuto: 0 (keyed)");
    EXPECT_EQ(told[1],
              "errore 3: divisione per zero o radice di un numero negativo (error 3: division by "
              "zero or root of a negative number)");
    EXPECT_EQ(told[2], "REG ON");
    EXPECT_EQ(told[3], "Aiuto (help)");
    // HELP is a letter shorter than AIUTO, so the same 11 characters take in a blank after the
    // page number.
    EXPECT_EQ(told[4].substr(0, 11), " HELP  1/7 ");
    EXPECT_EQ(told.back(), "fine (end): Aiuto (help)");
}

}  // namespace
}  // namespace lumo::testing
