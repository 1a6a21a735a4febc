// lumo.sta: a machine written and taken back is the same machine, screen and all; a damaged or
// foreign file is refused whole, naming its line; the start takes the file back and removes
// it, a switch-off removes it, any other end writes it.
#include "core/state_file.hpp"

#include "core/key_script.hpp"
#include "core/machine_keeping.hpp"
#include "core_fixture.hpp"

namespace lumo::testing {
namespace {

class StateFile : public CoreTest {
  protected:
    // A machine in the middle of things: a program, odd register texts, a number being keyed
    // (its red line on the tape), the error light on, switches as texts of their own.
    void busy_machine() {
        program({"AV", "+", "A♦", "C/V", "S"});
        set_step(m, 7, "\\x\r\n");  // bytes a card may bring: escaped in the file
        press("1V");
        press("uu");
        press("2÷0÷");  // refused: the error light, error code 3
        press("B/");
        press("12.5N");
        m.reg[reg_r] = " 7";
        m.r_split = "-0.25";
        m.keyboard_lock = "lock";
        m.run_timer = 1234.5678901234;
        m.digit_slots[3] = {"9", true};
        m.jump_return = 4;
        m.listing_pointer = 3;
        show_status_line(m);
        show_run_timer(m);
        set_ready_light(m, true);  // as the idle loop lights it after the run
    }
    std::string state_now() { return machine_state_json(m, 0); }
};

TEST_F(StateFile, AMachineWrittenAndTakenBackIsTheSameMachineScreenAndAll) {
    busy_machine();
    ASSERT_TRUE(error_light());
    std::string before = state_now();
    std::string text = state_file_text(saved_machine_of(m));

    HeadlessPlatform pf2;
    Machine m2;
    start_up(m2, pf2);
    StateFileProblem problem;
    std::optional<SavedMachine> saved = read_state_file_text(text, problem);
    ASSERT_TRUE(saved) << "line " << problem.line << ": " << problem.why << "\n" << text;
    restore_machine(m2, *saved);
    EXPECT_EQ(machine_state_json(m2, 0), before);
    EXPECT_EQ(state_file_text(saved_machine_of(m2)), text);
    EXPECT_EQ(m2.capacity, m.capacity);
    EXPECT_EQ(m2.digit_slots[3].digit, "9");
    EXPECT_TRUE(m2.digit_slots[3].point);
    EXPECT_EQ(m2.continue_flag, m.continue_flag);

    // The machine taken back goes on as the first would: the entry continues on its line.
    press("3");
    dispatch_key_recovering(m2, "3");
    EXPECT_EQ(machine_state_json(m2, 0), state_now());
    release_machine(m2);
}

TEST_F(StateFile, IsTextAPersonReads) {
    press("12+");
    std::string text = state_file_text(saved_machine_of(m));
    EXPECT_EQ(text.rfind("lumo state 1\r\nregister M |12|\r\nregister A |12.00|\r\n", 0), 0u)
        << text;
    for (const char* line : {"\r\ndecimal setting 2\r\n", "\r\nrecord switch |OFF|\r\n",
                             "\r\nnew number -1\r\n", "\r\ntape 14 70 |12   +", "\r\nend\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(text.find("\r\nstep 1"), std::string::npos) << "no line for an empty step";
    EXPECT_EQ(text.substr(text.size() - 5), "end\r\n");
}

// A line feed alone ends a line too (a file saved by an editor that writes them).
TEST_F(StateFile, LineFeedsAloneAreRead) {
    press("12+");
    std::string text = state_file_text(saved_machine_of(m));
    std::string unix_text;
    for (char c : text)
        if (c != '\r') unix_text += c;
    StateFileProblem problem;
    std::optional<SavedMachine> saved = read_state_file_text(unix_text, problem);
    ASSERT_TRUE(saved) << problem.why;
    EXPECT_EQ(state_file_text(*saved), text);
}

struct Damage {
    const char* name;
    const char* find;     // a line of the sound file ("" for the whole file)
    const char* replace;  // what stands there instead
    int line;             // the line the refusal names: 0 the changed one, 1 the one after it,
                          // -1 the end line
    const char* why;      // part of the reason
};

const Damage damages[] = {
    {"no_heading", "lumo state 1\r\n", "", 0, "no state file"},
    {"foreign", "lumo state 1", "[Desktop Entry]", 0, "no state file"},
    {"newer_version", "lumo state 1", "lumo state 2", 0, "version 2"},
    {"unknown_item", "first point 0", "first pint 0", 0, "no item"},
    {"repeated_item", "register B |0|", "register A |0|", 0, "stands twice (first at line 3)"},
    {"missing_item", "jump return 0\r\n", "", -1, "\"jump return\" is missing"},
    {"not_a_number", "step pointer 0", "step pointer zero", 0, "no whole number"},
    {"setting_too_high", "decimal setting 2", "decimal setting 16", 0, "from 0 to 15"},
    {"error_code_unknown", "error code 0", "error code 5", 0, "from 0 to 4"},
    {"pointer_past_16_bits", "highest step 0", "highest step 40000", 0, "to 32767"},
    {"boolean_neither", "long program 0", "long program 1", 0, "-1 or 0"},
    {"timer_not_finite", "run timer 0", "run timer 1e999", 0, "no number of seconds"},
    {"timer_words", "run timer 0", "run timer nan", 0, "no number of seconds"},
    {"step_past_120", "register R/ |0|", "register R/ |0|\r\nstep 121 |+|", 1, "1 to 120"},
    {"no_closing_bar", "register M |0|", "register M |0", 0, "between two bars"},
    {"no_such_register", "register C/ |0|", "register Q |0|", 0, "no register"},
    {"text_for_a_number", "step pointer 0", "step pointer |0|", 0, "no whole number"},
    {"number_for_a_text", "record switch |OFF|", "record switch OFF", 0, "no item"},
    {"bad_escape", "register M |0|", "register M |\\x|", 0, "starts none of"},
    {"entry_sign_other", "entry sign ||", "entry sign |*|", 0, "\"+\", \"-\" or nothing"},
    {"tape_row_short", "tape 3 70 |                            |", "tape 3 70 |  |", 0,
     "2 characters"},
    {"tape_attribute_not_hex", "tape 3 70 |", "tape 3 7g |", 0, "hexadecimal"},
    {"tape_row_twice", "tape 4 70 |", "tape 3 70 |", 0, "stands twice"},
    {"cut_short", "end\r\n", "", 0, "cut short"},
    {"cut_in_a_line", "tape 14 70 |                            |\r\nend\r\n", "tape 14 70 |   ", 0,
     "between two bars"},
    {"after_the_end", "end\r\n", "end\r\nregister M |5|\r\n", 1, "after the end line"},
};

void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class DamagedStateFile : public StateFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStateFile, IsRefusedWholeNamingTheLine) {
    const Damage& d = GetParam();
    std::string text = state_file_text(saved_machine_of(m));
    std::size_t at = text.find(d.find);
    ASSERT_NE(at, std::string::npos) << d.find;
    text.replace(at, std::string(d.find).size(), d.replace);
    auto line_at = [&text](std::size_t offset) {
        return 1 + static_cast<int>(
                       std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
    };
    int expected = d.line < 0 ? line_at(text.rfind("end\r\n")) : line_at(at) + d.line;
    StateFileProblem problem;
    EXPECT_FALSE(read_state_file_text(text, problem)) << text;
    EXPECT_EQ(problem.line, expected) << problem.why;
    EXPECT_NE(problem.why.find(d.why), std::string::npos) << problem.why;
    for (char c : problem.why) EXPECT_TRUE(c >= ' ' && c <= '~') << problem.why;
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStateFile, ::testing::ValuesIn(damages), CaseName());

TEST_F(StateFile, ATextPastItsBoundIsRefusedAndAMachineHoldingOneKeepsItsStart) {
    m.instruction_buffer = "A" + std::string(state_text_limit, '/');
    std::string text = state_file_text(saved_machine_of(m));
    StateFileProblem problem;
    std::optional<SavedMachine> saved = read_state_file_text(text, problem);
    ASSERT_TRUE(saved) << problem.why;
    EXPECT_EQ(saved->instruction_buffer, m.instruction_buffer.substr(0, state_text_limit));
    std::size_t at = text.find("instruction buffer |");
    text.insert(at + 20, "//");
    EXPECT_FALSE(read_state_file_text(text, problem));
    EXPECT_NE(problem.why.find("more than 65536 bytes"), std::string::npos) << problem.why;
}

// The start and the end of a session around the state file, in the test's folder.
class Keeping : public StateFile {
  protected:
    std::string kept_text() { return file_bytes(dir / state_file_name); }
};

TEST_F(Keeping, AnEndThatIsNoSwitchOffWritesTheFileAndTheNextStartTakesItBackAndRemovesIt) {
    MachineKeeping keeping(true, true);
    take_machine_back(m, keeping);
    EXPECT_TRUE(keeping.notes.empty()) << "no state file: nothing to say";
    busy_machine();
    std::string before = state_now();
    keep_machine(m, keeping);
    EXPECT_FALSE(keeping.failed);
    EXPECT_EQ(kept_text(), state_file_text(saved_machine_of(m)));

    HeadlessPlatform pf2;
    Machine m2;
    start_up(m2, pf2);
    MachineKeeping again(true, true);
    take_machine_back(m2, again);
    EXPECT_EQ(machine_state_json(m2, 0), before);
    EXPECT_FALSE(fs::exists(dir / state_file_name));
    ASSERT_EQ(again.notes.size(), 1u);
    EXPECT_NE(again.notes[0].find("taken back from lumo.sta"), std::string::npos);
    release_machine(m2);
}

TEST_F(Keeping, ASwitchOffRemovesTheFile) {
    MachineKeeping fresh(false, true);  // --fresh: the file stays at the start
    put_file(dir / state_file_name, "kept by an earlier session");
    take_machine_back(m, fresh);
    EXPECT_EQ(kept_text(), "kept by an earlier session");
    shut_down(m, ShutdownWay::key_o);
    keep_machine(m, fresh);
    EXPECT_FALSE(fs::exists(dir / state_file_name));
    EXPECT_FALSE(fresh.failed);
}

TEST_F(Keeping, NothingIsWrittenBeforeTheStartOrWithoutKeepAndOnlyOnce) {
    MachineKeeping keeping(true, true);
    keep_machine(m, keeping);  // an end before the machine came back
    EXPECT_FALSE(fs::exists(dir / state_file_name));
    MachineKeeping scripts(false, false);  // lumokeys without --resume and --keep
    put_file(dir / state_file_name, "theirs");
    take_machine_back(m, scripts);
    press("5+");
    keep_machine(m, scripts);
    EXPECT_EQ(kept_text(), "theirs");
    EXPECT_EQ(reg(reg_a), "5.00") << "the file was not taken back";

    MachineKeeping once(false, true);
    take_machine_back(m, once);
    keep_machine(m, once);
    std::string written = kept_text();
    shut_down(m, ShutdownWay::key_o);
    keep_machine(m, once);  // the end already kept it: a later call does nothing
    EXPECT_EQ(kept_text(), written);
}

TEST_F(Keeping, ADamagedFileIsPutAsideAndTheMachineStartsCleared) {
    std::string fresh_state = state_now();
    std::string damaged = "lumo state 1\r\nregister M | 12|\r\nregister A |oops";
    put_file(dir / state_file_name, damaged);
    MachineKeeping keeping(true, true);
    take_machine_back(m, keeping);
    EXPECT_EQ(state_now(), fresh_state) << "nothing of the file reached the machine";
    EXPECT_FALSE(fs::exists(dir / state_file_name));
    EXPECT_EQ(file_bytes(dir / refused_state_file_name), damaged);
    ASSERT_EQ(keeping.notes.size(), 1u);
    EXPECT_NE(keeping.notes[0].find("lumo.sta, line 3: "), std::string::npos) << keeping.notes[0];
    EXPECT_NE(keeping.notes[0].find("kept as lumo.sta.bad"), std::string::npos);
}

// A folder or a FIFO where the file should be is never waited on or read: put aside too.
TEST_F(Keeping, AFolderInItsPlaceIsPutAside) {
    fs::create_directory(dir / state_file_name);
    MachineKeeping keeping(true, true);
    take_machine_back(m, keeping);
    EXPECT_TRUE(fs::is_directory(dir / refused_state_file_name));
    ASSERT_EQ(keeping.notes.size(), 1u);
    EXPECT_NE(keeping.notes[0].find("could not be read (a folder)"), std::string::npos)
        << keeping.notes[0];
}

}  // namespace
}  // namespace lumo::testing
