// lumokeys as a program: its script language, its JSON, its exit statuses.
#include <sys/wait.h>

#include <cstdlib>
#include <regex>

#include "core/key_script.hpp"
#include "core_fixture.hpp"
#include "tests/support/machine_template.hpp"

namespace lumo::testing {
namespace {

// What one run of the program left behind. A status of -1 means it did not exit normally, for
// instance because a signal ended it.
struct Outcome {
    int status = -1;
    std::vector<std::string> lines;  // standard output
    std::string err;
};

class Lumokeys : public ::testing::Test {
  protected:
    // Members are initialised in the order they are declared, so folder has to stay above dir,
    // which takes its path.
    TempFolder folder{"lumo_keys"};
    fs::path dir = folder.path();

    void SetUp() override {
        write_machine_fixture(dir);
        // The memory screen's picture, for a dialog that waits for a click.
        fs::copy_file(dir / "schermi" / "lumo.bld", dir / "schermi" / "lumomem.bld");
    }

    // Runs the built program once through the shell, inside the test's folder. The script, output
    // and error files are overwritten at each call, but everything else in the folder stays, so a
    // second run in the same test meets the print, settings and state files that the first one
    // left.
    Outcome run(const std::string& script, const std::string& options = "") {
        put_file(dir / "script.txt", script);
        // The program's path comes from string literals joined at compile time. The options are
        // not quoted, so the shell splits them into words; the folder is in single quotes and must
        // not contain one itself.
        std::string command = "cd '" + dir.string() + "' && '" LUMO_BIN_DIR "/lumokeys' " +
                              options + " < script.txt > out.txt 2> err.txt";
        int raw = std::system(command.c_str());
        Outcome r;
        // std::system returns a wait status, not an exit code, so the code has to be taken out
        // with the macros.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::istringstream out(file_bytes(dir / "out.txt"));
        // Splits at LF and drops it, so no output gives no lines, and a CR would remain visible at
        // the end of a line.
        for (std::string line; std::getline(out, line);) r.lines.push_back(line);
        r.err = file_bytes(dir / "err.txt");
        return r;
    }
};

// The value of a top-level text field of the state line (enough for these tests).
std::string field(const std::string& json, const std::string& key) {
    std::smatch match;
    // A value is a run of characters other than a quote or backslash, or of backslash pairs, so an
    // escaped quote does not end it. The escapes are returned as they stand. The key goes into the
    // pattern unescaped and must hold no regex operators.
    std::regex pattern("\"" + key + "\":\"((?:[^\"\\\\]|\\\\.)*)\"");
    return std::regex_search(json, match, pattern) ? match[1].str() : "<missing>";
}

// The counterpart of field for unquoted values: numbers and booleans, returned as text. A quoted
// value does not match and gives "<missing>".
std::string raw_field(const std::string& json, const std::string& key) {
    std::smatch match;
    std::regex pattern("\"" + key + "\":([-0-9.e+]+|true|false)");
    return std::regex_search(json, match, pattern) ? match[1].str() : "<missing>";
}

// The characters of each text of a top-level array of texts without escapes.
std::vector<std::size_t> array_widths(const std::string& json, const std::string& key) {
    // A missing key gives an empty vector, which then fails the comparison with the expected row
    // count. The array is taken to end at the first closing bracket, so none of its texts may
    // contain one.
    std::vector<std::size_t> widths;
    auto at = json.find("\"" + key + "\":[");
    if (at == std::string::npos) return widths;
    auto end = json.find(']', at);
    // The 4 stands for the two quotes, the colon and the bracket around the key: for "tape" the
    // items start 8 characters after the match.
    std::string items = json.substr(at + key.size() + 4, end - at - key.size() - 4);
    // pos stands on an opening quote at each turn. With "ab","c" the first close is 3, and adding
    // 2 steps over the quote and the comma to 5, the opening quote of the next text.
    for (std::size_t pos = 0; pos < items.size();) {
        auto close = items.find('"', pos + 1);
        std::string text = items.substr(pos + 1, close - pos - 1);
        std::size_t count = 0;
        // The loop has no step for i because decode_utf8 moves it past the character it reads. So
        // ♦ counts as one column although it takes three bytes.
        for (std::size_t i = 0; i < text.size(); ++count) decode_utf8(text, i);
        widths.push_back(count);
        pos = close + 2;
    }
    return widths;
}

// --print: the tape's lines on standard output as they are printed, UTF-8 and LF, the same
// lines lumo.prn receives; the state lines to --state's file or nowhere.
TEST_F(Lumokeys, PrintGivesTheTapeLinesAndTheStateGoesToItsFile) {
    // The limit of 9 steps gives three passes through the three steps after the label AV. Each
    // pass adds the 1 in M to 37.50 and prints, hence 38.50, 39.50 and 40.50.
    const std::string script = "12.5+3x{state} r AV + A♦ V r 1{limit 9}V\n";
    const std::vector<std::string> tape = {
        "12.5   +                    ", " 3   x                      ",
        "                   37.50  A♦", "001  AV                     ",
        "002   +                     ", "003  A♦                     ",
        "004   V                     ", "V                           ",
        "                   38.50  A♦", "                   39.50  A♦",
        "                   40.50  A♦"};
    Outcome printed = run(script, "--print");
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(printed.lines, tape);
    std::string print_file;
    // The print file holds the same rows in code page 437 with CR LF, so it is converted to UTF-8
    // before the comparison and the expected rows get CR LF here.
    for (const std::string& line : tape) print_file += line + "\r\n";
    EXPECT_EQ(cp437_text_to_utf8(file_bytes(dir / "lumo.prn")), print_file);
    EXPECT_FALSE(fs::exists(dir / "state.json"));

    fs::remove(dir / "lumo.prn");
    Outcome both = run(script, "--print --state state.json");
    ASSERT_EQ(both.status, 0) << both.err;
    EXPECT_EQ(both.lines, tape);
    std::istringstream state(file_bytes(dir / "state.json"));
    std::vector<std::string> states;
    for (std::string line; std::getline(state, line);) states.push_back(line);
    ASSERT_EQ(states.size(), 2u);  // at {state} and at the end
    EXPECT_EQ(field(states[0], "A"), "37.50");
    EXPECT_EQ(field(states[1], "A"), "40.50");

    Outcome state_only = run("1+", "--state state.json");
    ASSERT_EQ(state_only.status, 0) << state_only.err;
    // With --state and no --print, standard output stays empty: the state lines go to the file and
    // the tape is not shown.
    EXPECT_TRUE(state_only.lines.empty());
    // field returns the first match, so 1.00 also shows that the earlier run's lines were
    // replaced: had this line been appended, 37.50 would be found first.
    EXPECT_EQ(field(file_bytes(dir / "state.json"), "A"), "1.00");

    Outcome nowhere = run("1+", "--print --state no/such/folder/state.json");
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_EQ(nowhere.err, "lumokeys: cannot write the state to no/such/folder/state.json\n");
}

// The pipeline of the README: a PC key at the end of the script is read by the machine's next
// idle pass, as lumosim reads it, instead of being left unread.
TEST_F(Lumokeys, PcKeysLeftAtTheEndAreTaken) {
    Outcome r = run("12.5+3x{enter}", "--print");
    ASSERT_EQ(r.status, 0) << r.err;
    // The last row is the effect of {enter}: it prints M, the 3 typed before x. Without the final
    // idle pass the list would end at 37.50.
    EXPECT_EQ(r.lines, (std::vector<std::string>{
                           "12.5   +                    ", " 3   x                      ",
                           "                   37.50  A♦", "                    3.00  M♦"}));
}

// Blanks between keys are skipped, so "1 2" enters 12, and 12 + 3 is 15. A shows it with the two
// decimals of the setting, R without them.
TEST_F(Lumokeys, KeysThenFinalState) {
    Outcome r = run("1 2 + 3 +\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(field(r.lines[0], "A"), "15.00");
    EXPECT_EQ(field(r.lines[0], "R"), "15");
    EXPECT_EQ(raw_field(r.lines[0], "running"), "false");
    EXPECT_EQ(raw_field(r.lines[0], "decimal_setting"), "2");
    EXPECT_EQ(file_bytes(dir / "lumo.prn"), crlf({tape("12   +"), tape("3   +")}));
    EXPECT_FALSE(fs::exists(dir / "lumo.inf"));  // not saved without a shutdown
}

TEST_F(Lumokeys, EveryStateKeyIsThere) {
    Outcome r = run("{state}");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u);
    // One line comes from {state} and one from the end of the script. Nothing happens between
    // them, so they must be equal: writing a state line may not alter what it reports.
    EXPECT_EQ(r.lines[0], r.lines[1]);
    const char* keys[] = {"M",
                          "A",
                          "R",
                          "B",
                          "B/",
                          "C",
                          "C/",
                          "D",
                          "D/",
                          "E",
                          "E/",
                          "F",
                          "F/",
                          "R/",
                          "steps",
                          "step_pointer",
                          "character_index",
                          "highest_step",
                          "long_program",
                          "running",
                          "decimal_setting",
                          "capacity",
                          "record",
                          "program",
                          "lock",
                          "instruction_buffer",
                          "error_code",
                          "error_light",
                          "timer",
                          "listing_pointer",
                          "tape",
                          "screen",
                          "attributes",
                          "beeps",
                          "faults",
                          "fault_reasons"};
    // The quotes are part of the search text, so "B" is not satisfied by the entry for "B/".
    for (const char* key : keys)
        EXPECT_NE(r.lines[0].find("\"" + std::string(key) + "\":"), std::string::npos) << key;
    EXPECT_EQ(array_widths(r.lines[0], "tape"), std::vector<std::size_t>(14, 28));
    EXPECT_EQ(array_widths(r.lines[0], "screen"), std::vector<std::size_t>(25, 80));
    // Two hexadecimal digits for each of the 80 cells make 160 characters a row.
    EXPECT_EQ(array_widths(r.lines[0], "attributes"), std::vector<std::size_t>(25, 160));
    EXPECT_LT(r.lines[0].find("\"screen\":"), r.lines[0].find("\"attributes\":"));
    EXPECT_EQ(array_widths(r.lines[0], "steps"), std::vector<std::size_t>(120, 0));
}

TEST_F(Lumokeys, GlyphsAreKeysAndComeBackAsUtf8) {
    Outcome r = run("r ♦ ↨ ↑ ↓ ÷ √ B/+ r {state}");
    ASSERT_EQ(r.status, 0) << r.err;
    // A lone ♦ or ↨ is recorded with its register, as M♦ and M↨, while B/+ stays one step of three
    // characters. The empty eighth text shows that nothing more was recorded, in line with a
    // highest step of 7.
    std::regex steps("\"steps\":\\[\"M♦\",\"M↨\",\"↑\",\"↓\",\"÷\",\"√\",\"B/\\+\",\"\",");
    EXPECT_TRUE(std::regex_search(r.lines[0], steps)) << r.lines[0].substr(0, 300);
    EXPECT_EQ(raw_field(r.lines[0], "highest_step"), "7");
}

TEST_F(Lumokeys, BlankAndEmptyKeysBeep) {
    // A bare space in a script merely separates keys, so the blank key has to be written as {sp}.
    Outcome r = run("{sp}{empty}");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(raw_field(r.lines[0], "beeps"), "2");
}

// A key the machine abandons on a fault is counted, with the fault's kind and reason.
TEST_F(Lumokeys, FaultsAreCountedWithTheirReasons) {
    // The first b removes the 5 and the second finds the entry empty, which is the one fault
    // counted. The leading {state} gives the values before it, and the third line is the one
    // written at the end.
    Outcome r = run("{state} 5 b b {state}");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(raw_field(r.lines[0], "faults"), "0");
    EXPECT_NE(r.lines[0].find("\"fault_reasons\":[]"), std::string::npos);
    EXPECT_EQ(raw_field(r.lines[1], "faults"), "1");
    EXPECT_NE(r.lines[1].find("\"fault_reasons\":[\"argument: backspace on an empty entry\"]"),
              std::string::npos)
        << r.lines[1].substr(r.lines[1].find("\"faults\""));
}

TEST_F(Lumokeys, ClicksGoThroughTheScreenMap) {
    Outcome r = run("{click 21 2}{click 21 3}{click 21 29}");  // 1 2 +
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(field(r.lines[0], "A"), "12.00");
}

TEST_F(Lumokeys, RunsGoOnUntilTheyStopOrReachTheLimit) {
    // The run enters + four times within its seven steps, so A reaches 4.00. {esc} stands before S
    // so that the key is already waiting when S resumes the run, which then ends after a single
    // step.
    Outcome r = run("1 r AV + V r {limit 7} V {state} {esc} S");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(field(r.lines[0], "A"), "4.00");  // steps 2 3 2 3 2 3 2 entered
    EXPECT_EQ(raw_field(r.lines[0], "running"), "false");
    EXPECT_EQ(field(r.lines[1], "A"), "4.00");  // ESC read after the resumed step
    // Eight records of 96 bytes: seven steps up to the limit and the one resumed by S.
    EXPECT_EQ(file_bytes(dir / "lumodbg.prn").size(), 8u * 96u);
}

// The attributes of cells of one row: two hexadecimal digits each, from column `col`.
std::string attributes_at(const std::string& json, int row, int col, int cells) {
    auto at = json.find("\"attributes\":[");
    if (at == std::string::npos) return "<missing>";
    auto first = at + std::string("\"attributes\":[").size();
    // A row takes 163 characters: 160 digits, two quotes and a comma; the final 1 skips the
    // opening quote. For row 14, column 59, the offset is 13 * 163 + 1 + 58 * 2 = 2236. Rows and
    // columns count from 1.
    auto text = first + static_cast<std::size_t>(row - 1) * 163 + 1;  // "...", per row
    return json.substr(text + static_cast<std::size_t>(col - 1) * 2,
                       static_cast<std::size_t>(cells) * 2);
}

struct LightsCase {
    const char* name;
    std::string script;
    std::string ready, error;  // the attributes of the ready light and the error light
};
// GoogleTest finds this overload through the argument's type and prints the name of a failing case
// instead of its raw bytes.
void PrintTo(const LightsCase& c, std::ostream* os) {
    *os << c.name;
}

class LumokeysLights : public Lumokeys, public ::testing::WithParamInterface<LightsCase> {};

// Whenever the script goes on, the machine waits for a click as lumosim would: the ready
// light bright, however the last run stopped.
TEST_P(LumokeysLights, AreShownAsLumosimShowsThem) {
    const LightsCase& c = GetParam();
    // The added {state} makes the first output line the machine as the script left it. The scripts
    // in the table must therefore hold no {state} of their own.
    Outcome r = run(c.script + "{state}");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.lines.empty());
    // The ready light covers columns 59 to 66 of row 14, and the error light the four cells after
    // it.
    EXPECT_EQ(attributes_at(r.lines[0], 14, 59, 8), c.ready);
    EXPECT_EQ(attributes_at(r.lines[0], 14, 67, 4), c.error);
}

// The fixture's picture is light grey on black where no light has been drawn yet.
const std::string bright_ready = "0a0a0a0a0a0a0a0a", unlit = "07070707";

// The error light has three looks here: 07 is the picture's own grey, 0c is bright red while the
// error stands, and 04 is dark red once L has cleared it. A cleared light does not go back to
// grey.
INSTANTIATE_TEST_SUITE_P(
    Scripts, LumokeysLights,
    ::testing::Values(
        LightsCase{"at_start", "", bright_ready, unlit},
        LightsCase{"run_stopped_by_the_limit", "1 r AV + V r {limit 9} V", bright_ready, unlit},
        LightsCase{"run_stopped_by_esc", "1 r AV + V r {limit 9} V {esc} S", bright_ready, unlit},
        LightsCase{"run_stopped_by_a_step", "1 r AV + S r V", bright_ready, unlit},
        LightsCase{"run_stopped_by_an_error", "r AV * V r V", bright_ready, "0c0c0c0c"},
        LightsCase{"error_cleared", "r AV * V r V L", bright_ready, "04040404"}),
    CaseName());

TEST_F(Lumokeys, RightClicksOnScreensThatWaitAreTakenAndTheScriptGoesOn) {
    fs::copy_file(dir / "schermi" / "lumo.bld", dir / "schermi" / "lumohlp1.bld");
    // Each script opens a screen that waits, right-clicks on it, closes it by its own means and
    // then enters 5. M can hold 5 only if the right-click was used up by the screen and did not
    // switch the machine off.
    const char* scripts[] = {"@ {rclick} {click 1 79} 5 {state}",
                             "\\ {rclick} {click 1 79} 5 {state}",
                             "r AV ; {rclick} {pc 7}{enter} r 5 {state}"};
    for (const char* script : scripts) {
        Outcome r = run(script);
        EXPECT_EQ(r.status, 0) << script << ": " << r.err;
        // A shutdown at the right-click would have ended the script before {state} and left a
        // single line.
        ASSERT_EQ(r.lines.size(), 2u) << script;
        EXPECT_EQ(field(r.lines[0], "M"), " 5") << script;
        EXPECT_FALSE(fs::exists(dir / "lumo.inf")) << script << ": the machine was shut down";
    }
}

TEST_F(Lumokeys, HomeIsAPcKeyTheCardNumberFieldBeepsAt) {
    // The field beeps at {home} but stays open, so the 7 and {enter} that follow still give card
    // 7. Its number is padded to three digits in the file's extension.
    Outcome r = run("r AV ; {home}{pc 7}{enter}");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(raw_field(r.lines[0], "beeps"), "1");
    EXPECT_TRUE(fs::exists(dir / "schede" / "lumocard.007"));
}

// {pgdn} and {pgup} turn the help pages, as the PC keyboard's page keys do.
TEST_F(Lumokeys, PageKeysTurnTheHelpPages) {
    for (int k = 1; k <= 7; ++k)
        fs::copy_file(
            fs::path(LUMO_MACHINE_DIR) / "schermi" / ("lumohlp" + std::to_string(k) + ".bld"),
            dir / "schermi" / ("lumohlp" + std::to_string(k) + ".bld"));
    // From page 1 the keys lead to 2, 3 and back to 2. {esc} closes the pages, so the second state
    // must no longer show their heading.
    Outcome r = run("\\{pgdn}{pgdn}{pgup}{state}{esc}{state}");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_NE(r.lines[0].find("AIUTO  2/7"), std::string::npos) << r.lines[0];
    EXPECT_EQ(r.lines[1].find("AIUTO"), std::string::npos) << "the pages stayed open";
}

// A setting outside 0 to 15 is taken at its nearer bound and saved so.
TEST_F(Lumokeys, SettingsOutOfRangeAreClampedAndSavedBack) {
    const std::pair<const char*, const char*> cases[] = {{" 99 ", " 15 "}, {"-4 ", " 0 "}};
    for (const auto& [given, saved] : cases) {
        put_file(dir / "lumo.inf", std::string(given) + "\r\nOFF\r\nOFF\r\nUNLOCK\r\n");
        // lumo.inf is written at shutdown, so the script needs nothing but the right-click to have
        // the setting saved.
        Outcome r = run("{rclick}");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(file_bytes(dir / "lumo.inf"), std::string(saved) + "\r\nOFF\r\nOFF\r\nUNLOCK\r\n")
            << given;
    }
}

TEST_F(Lumokeys, RightClickShutsDownAndTheRestIsNotRead) {
    // The unclosed item would end the run with status 2 if it were read, and the 5 would appear in
    // M. Status 0 and M still at 0 show that reading stopped at the shutdown.
    Outcome r = run("u {rclick} 5 {no such item");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(field(r.lines[0], "M"), "0");
    // The first line is the decimal setting, raised by u from 2 to 3; the last is the keyboard
    // lock, which k turns to LOCK in the next test.
    EXPECT_EQ(file_bytes(dir / "lumo.inf"), " 3 \r\nOFF\r\nOFF\r\nUNLOCK\r\n");
}

TEST_F(Lumokeys, KeyOShutsDownToo) {
    Outcome r = run("k O 5");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(file_bytes(dir / "lumo.inf"), " 2 \r\nOFF\r\nOFF\r\nLOCK\r\n");
}

TEST_F(Lumokeys, SettingsThatCannotBeSavedAreReported) {
    // The failed save changes neither the exit status nor the final state line; it is told on
    // standard error alone.
    fs::create_directory(dir / "lumo.inf");  // in the way of the file
    Outcome r = run("u {rclick}");
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_NE(r.err.find("lumo.inf"), std::string::npos) << r.err;
}

TEST_F(Lumokeys, DialogsTakeScriptInputOrEndTheScript) {
    Outcome fed = run("@ {click 1 79} 5");
    EXPECT_EQ(fed.status, 0) << fed.err;
    ASSERT_EQ(fed.lines.size(), 1u);
    EXPECT_EQ(field(fed.lines[0], "M"), " 5");
    // {state} is answered while the memory screen is still waiting and does not close it; the
    // click after it does.
    Outcome looked = run("@ {state} {click 1 79}");
    EXPECT_EQ(looked.status, 0) << looked.err;
    ASSERT_EQ(looked.lines.size(), 2u);
    EXPECT_NE(looked.lines[0], looked.lines[1]) << "the first state shows the memory screen";
    // The memory screen is still waiting when the script runs out. That has a status of its own,
    // 3, and no final state line is written.
    Outcome starved = run("@ 5");
    EXPECT_EQ(starved.status, 3);
    EXPECT_TRUE(starved.lines.empty());
    EXPECT_NE(starved.err.find("waited"), std::string::npos);
}

TEST_F(Lumokeys, ACardWrittenAndReadBackThroughItsDialog) {
    // While recording, the first ; writes the steps to card 7. The second one, after r has ended
    // the recording, reads them back.
    Outcome r = run("r AV + V ; {pc 7}{enter} r t ; {pc 7}{enter}");
    ASSERT_EQ(r.status, 0) << r.err;
    // A card holds one step to a line with CR LF. The 14 bytes compared are the three steps and
    // the #0 line after them; what follows is not checked.
    EXPECT_EQ(file_bytes(dir / "schede" / "lumocard.007").substr(0, 14), "AV\r\n+\r\nV\r\n#0\r\n");
    EXPECT_NE(r.lines[0].find("\"steps\":[\"AV\",\"+\",\"V\",\"\""), std::string::npos);
    EXPECT_EQ(raw_field(r.lines[0], "highest_step"), "3");
}

TEST_F(Lumokeys, UnreadableScriptsExitWith2) {
    // In order: an unknown item, a brace left open, a row below the 25 of the screen, a limit that
    // is no number, a character that is no key, and a byte that cannot occur in UTF-8.
    const char* scripts[] = {"{bogus}", "12{", "{click 30 2}", "{limit x}", "5€", "\xFF"};
    for (const char* script : scripts) {
        Outcome r = run(script);
        EXPECT_EQ(r.status, 2) << script;
        EXPECT_FALSE(r.err.empty()) << script;
    }
}

// A print file that cannot be opened is told once: a beep, and a note when lumokeys ends.
TEST_F(Lumokeys, APrintFileThatCannotBeOpenedIsToldAtTheEnd) {
    // A folder in the file's place cannot be opened for writing even by root, whom permission bits
    // would not stop.
    fs::create_directory(dir / "lumo.prn");
    Outcome r = run("1+");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        r.err,
        "lumokeys: lumo.prn could not be opened at start-up (a folder): the tape was shown on "
        "the screen only\n");
    EXPECT_EQ(raw_field(r.lines[0], "beeps"), "1");
}

// The state asked for is lost when standard output cannot take it: that is no success.
TEST_F(Lumokeys, StandardOutputThatCannotBeWrittenFails) {
    // One script writes just its final state line; the other also asks for one midway. Both must
    // end with status 4. The command is built here because run sends standard output to a file,
    // while /dev/full refuses every write as a full disk would.
    for (const char* script : {"1+", "1{state}2"}) {
        put_file(dir / "script.txt", script);
        std::string command = "cd '" + dir.string() +
                              "' && '" LUMO_BIN_DIR
                              "/lumokeys' < script.txt > /dev/full 2> err.txt";
        int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw)) << script;
        EXPECT_EQ(WEXITSTATUS(raw), 4) << script;
        EXPECT_NE(file_bytes(dir / "err.txt").find("standard output"), std::string::npos)
            << file_bytes(dir / "err.txt");
    }
}

// lumokeys' own standard input, output and limits, as a shell line sets them: each case that
// cannot work has its exit status and says why.
struct StandardFilesCase {
    const char* name;
    const char* shell;  // the command line, LUMOKEYS standing for the program
    int status;
    const char* message;  // in its standard error
};

class StandardFiles : public Lumokeys, public ::testing::WithParamInterface<StandardFilesCase> {};

TEST_P(StandardFiles, AreToldWithTheirExitStatus) {
    const StandardFilesCase& c = GetParam();
    // Twenty state lines: more than a pipe holds, so a reader that went away is seen.
    std::string script;
    // The attributes alone take 25 rows of 160 digits, 4000 characters a line, so twenty lines
    // pass 80,000, above the 65,536 bytes a Linux pipe holds by default.
    for (int i = 0; i < 20; ++i) script += "1{state}";
    put_file(dir / "script.txt", script);
    std::string line = c.shell;
    // The 8 is the length of LUMOKEYS, which each command line must contain, or replace throws.
    // The error redirection is put right behind the program, so in a pipeline it applies to
    // lumokeys and not to the reader.
    line.replace(line.find("LUMOKEYS"), 8, "'" LUMO_BIN_DIR "/lumokeys' 2> err.txt");
    // PIPESTATUS belongs to bash, while std::system starts sh, hence the separate script. Element
    // 0 is lumokeys' status even when head comes last, and echo must follow at once because the
    // next command replaces the array.
    put_file(dir / "run.sh", line + "\necho ${PIPESTATUS[0]} > status.txt\n");
    std::string command = "cd '" + dir.string() + "' && bash run.sh";
    // This checks the exit status of echo, the script's last command, so it is 0 even in the cases
    // where lumokeys fails.
    ASSERT_EQ(std::system(command.c_str()), 0) << line;
    std::string status = file_bytes(dir / "status.txt");
    EXPECT_EQ(status, std::to_string(c.status) + "\n") << line;
    EXPECT_NE(file_bytes(dir / "err.txt").find(c.message), std::string::npos)
        << file_bytes(dir / "err.txt");
}

// ulimit -n lowers the soft and the hard limit together, so the program cannot raise it again and
// gives up; with -S the hard limit stays higher and the run succeeds. In reader_gone, status 4
// also shows that the program saw the write fail: ended by SIGPIPE it would leave 141.
INSTANTIATE_TEST_SUITE_P(
    Cases, StandardFiles,
    ::testing::Values(
        StandardFilesCase{"input_closed", "LUMOKEYS <&- >/dev/null", 2,
                          "the script cannot be read: standard input is closed"},
        StandardFilesCase{"input_a_folder", "LUMOKEYS < / >/dev/null", 2,
                          "the script cannot be read from standard input: Is a directory"},
        StandardFilesCase{"reader_gone", "LUMOKEYS < script.txt | head -c1 >/dev/null", 4,
                          "could not be written to standard output: Broken pipe"},
        StandardFilesCase{"output_closed", "LUMOKEYS < script.txt >&-", 4,
                          "could not be written to standard output: Bad file descriptor"},
        StandardFilesCase{"too_few_open_files", "ulimit -n 6; LUMOKEYS < script.txt >/dev/null", 1,
                          "only 6 files may be open at once (ulimit -n 6)"},
        StandardFilesCase{"soft_limit_raised", "ulimit -S -n 6; LUMOKEYS < script.txt >/dev/null",
                          0, ""}),
    CaseName());

TEST_F(Lumokeys, MissingMapIsReportedBeforeAnything) {
    fs::remove(dir / "lumo.asc");
    Outcome r = run("1");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("lumo.asc"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(dir.filename().string()), std::string::npos) << r.err;
    // The map is looked for before the print file is opened, so a failed start leaves no empty
    // lumo.prn behind.
    EXPECT_FALSE(fs::exists(dir / "lumo.prn"));
}

// In a machine folder made from the template: the real picture, its map and the keys under it.
TEST_F(Lumokeys, StartsInTheRealMachineFolder) {
    lumo::testing::make_machine_folder(dir);
    std::vector<std::string> map;
    std::ifstream in(dir / "lumo.asc", std::ios::binary);
    for (std::string line; std::getline(in, line);) map.push_back(line);
    std::string script;
    for (char key : std::string("7+")) {
        // Looks for the first cell of the map that holds the key's character. Map positions count
        // from 0 and {click} from 1, hence the added ones. A key absent from the map adds no
        // click, and the check of A then fails.
        for (std::size_t row = 0; row < map.size() && row < 25; ++row) {
            auto col = map[row].find(key);
            if (col == std::string::npos) continue;
            script += "{click " + std::to_string(row + 1) + " " + std::to_string(col + 1) + "}";
            break;
        }
    }
    Outcome r = run(script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(field(r.lines[0], "A"), "7.00") << script;
    EXPECT_NE(r.lines[0].find("Timer "), std::string::npos);
}

// Calls the JSON writer directly, without the program. The register's quote and backslash must
// each gain a backslash, and byte 18 hexadecimal, the up arrow of code page 437, must come out as
// UTF-8.
TEST(StateJson, TextsAreEscaped) {
    HeadlessPlatform pf;
    Machine m;
    m.pf = &pf;
    m.reg[reg_a] = "\"q\\";
    m.instruction_buffer = "B/\x18";
    std::string json = machine_state_json(m, 0);
    EXPECT_NE(json.find("\"A\":\"\\\"q\\\\\""), std::string::npos) << json.substr(0, 80);
    EXPECT_NE(json.find("\"instruction_buffer\":\"B/↑\""), std::string::npos);
}

// The state line without the beeps, which count from each start.
std::string without_beeps(const std::string& json) {
    // Takes out the entry but leaves its comma. The result is no longer valid JSON, which does not
    // matter as both sides of a comparison are cut alike.
    return std::regex_replace(json, std::regex("\"beeps\":[0-9]+"), "");
}

// Scripts start as the machine does when switched on, whatever lumo.sta holds, and leave it
// as it is; --keep writes the machine there at the end, --resume starts from it.
TEST_F(Lumokeys, TheStateFileIsUsedOnlyWhenAskedFor) {
    Outcome plain = run("1 2 +");
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_FALSE(fs::exists(dir / "lumo.sta")) << "written without --keep";

    Outcome kept = run("1 2 + 3 x r A V r", "--keep");
    ASSERT_EQ(kept.status, 0) << kept.err;
    std::string sta = file_bytes(dir / "lumo.sta");
    ASSERT_EQ(sta.rfind("lumo state 1\r\n", 0), 0u) << sta;

    Outcome ignored = run("{state}");
    ASSERT_EQ(ignored.status, 0) << ignored.err;
    // Had the kept file been read, A would hold the 36 of 12 x 3.
    EXPECT_EQ(field(ignored.lines.at(0), "A"), "0");
    EXPECT_EQ(file_bytes(dir / "lumo.sta"), sta) << "read or changed without --resume";

    Outcome resumed = run("{state}", "--resume");
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    // The first state after --resume must equal the last one before --keep wrote the file, in
    // registers, program, tape and screen alike.
    EXPECT_EQ(without_beeps(resumed.lines.at(0)), without_beeps(kept.lines.back()));
    EXPECT_NE(resumed.err.find("lumokeys: the machine was taken back from lumo.sta"),
              std::string::npos)
        << resumed.err;
    EXPECT_FALSE(fs::exists(dir / "lumo.sta")) << "taken back and removed";
}

TEST_F(Lumokeys, ASwitchOffWithKeepLeavesNoStateFile) {
    ASSERT_EQ(run("1 2 +", "--keep").status, 0);
    ASSERT_TRUE(fs::exists(dir / "lumo.sta"));
    // --resume takes the file away and --keep would write a new one at the end, but O has switched
    // the machine off by then, so none is left.
    Outcome off = run("5 + O", "--resume --keep");
    ASSERT_EQ(off.status, 0) << off.err;
    EXPECT_FALSE(fs::exists(dir / "lumo.sta"));
    Outcome next = run("{state}", "--resume");
    EXPECT_EQ(field(next.lines.at(0), "A"), "0") << "switched off: cleared";
}

TEST_F(Lumokeys, ADamagedStateFileIsPutAsideAndTheMachineStartsCleared) {
    put_file(dir / "lumo.sta", "lumo state 1\r\nregister M |7|\r\nregister A 7\r\n");
    Outcome r = run("{state}", "--resume");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(field(r.lines.at(0), "M"), "0");
    EXPECT_NE(r.err.find("lumokeys: lumo.sta, line 3: "), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(dir / "lumo.sta.bad"));
    EXPECT_FALSE(fs::exists(dir / "lumo.sta"));
}

TEST(KeyScriptItems, ParsedInOrder) {
    // Blanks and line ends between items are skipped, but the one inside {pc ab c} belongs to its
    // text.
    KeyScript script(
        "1{sp}\n{click 3 4} {pc ab c}{enter}{down}{home}{pgdn}{pgup}{limit 9}{state}{rclick}");
    auto a = script.next();
    EXPECT_EQ(a->text, "1");
    EXPECT_EQ(script.next()->text, " ");
    auto click = script.next();
    EXPECT_EQ(click->kind, ScriptItem::click);
    EXPECT_EQ(click->row, 3);
    EXPECT_EQ(click->col, 4);
    auto pc = script.next();
    EXPECT_EQ(pc->kind, ScriptItem::pc_keys);
    EXPECT_EQ(pc->text, "ab c");
    // one_key tells a named key from typed text: {pc ...} may hold several characters, while
    // {enter} and its like stand for a single key.
    EXPECT_FALSE(pc->one_key);
    auto enter = script.next();
    EXPECT_EQ(enter->text, "\r");
    EXPECT_TRUE(enter->one_key);
    EXPECT_EQ(script.next()->text, two_byte_key(scan_down));
    EXPECT_EQ(script.next()->text, two_byte_key(scan_home));
    EXPECT_EQ(script.next()->text, two_byte_key(scan_page_down));
    EXPECT_EQ(script.next()->text, two_byte_key(scan_page_up));
    EXPECT_EQ(script.next()->number, 9);
    EXPECT_EQ(script.next()->kind, ScriptItem::state);
    // peek shows the coming item without taking it, so next returns the same one. After the last
    // item next gives an empty optional.
    EXPECT_EQ(script.peek()->kind, ScriptItem::right_click);
    EXPECT_EQ(script.next()->kind, ScriptItem::right_click);
    EXPECT_FALSE(script.next().has_value());
}

}  // namespace
}  // namespace lumo::testing
