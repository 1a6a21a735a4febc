// The key table, the locked keys, the switches, the total reset, clicks and fault recovery.
#include "core_fixture.hpp"
#include "platform/fault.hpp"

namespace lumo::testing {
namespace {

// Two of these are compared as a whole, so one EXPECT_EQ covers registers, buffer, step pointer
// and tape. Beeps, the running flag and the switches are not in it and need checks of their own.
// The unnamed namespace keeps it apart from the larger Snapshot in test_key_table.cpp.
struct Snapshot {
    std::array<std::string, register_count> reg;
    std::string buffer;
    int step_pointer;
    std::vector<std::string> tape;
    bool operator==(const Snapshot&) const = default;
};

class KeyTable : public CoreTest {
  protected:
    Snapshot snapshot() const {
        // The values are matched to the fields by position, so a field added to the struct needs
        // its value at the same place here.
        return {m.reg, m.instruction_buffer, m.step_pointer, last_tape_rows(14)};
    }
};

// A program is loaded and M holds an entry, so that a start, a digit or a backspace that slipped
// past the lock would have something to work on.
TEST_F(KeyTable, MachineKeysDoNothingWhileLocked) {
    program({"AV", "+", "S"});
    m.reg[reg_m] = " 1";
    press("k");
    ASSERT_EQ(m.keyboard_lock, "LOCK");
    const char* keys[] = {"1", ".", "N", "b", "A", "B", "R", "S", "V", "/", "♦",
                          "*", "↓", "↑", "↨", "L", "+", "-", "x", "÷", "√"};
    for (const char* key : keys) {
        // Taken anew for each key, so a failure names the key that caused the change and not a
        // later one.
        Snapshot before = snapshot();
        int beeps = pf.beeps;
        press(key);
        EXPECT_EQ(snapshot(), before) << key;
        EXPECT_EQ(pf.beeps, beeps) << key;
        EXPECT_FALSE(m.running) << key;
    }
}

// The steps share one locked machine, so each check builds on the one before: the setting goes
// from 2 to 3 with "u" and back to 2 with "d". The total reset has to come last because it unlocks
// the keyboard, and whatever followed it would no longer be tested under the lock.
TEST_F(KeyTable, CommandsStillWorkWhileLocked) {
    press("k");
    press("u");
    EXPECT_EQ(m.decimal_setting, 3);
    press("d");
    EXPECT_EQ(m.decimal_setting, 2);
    press("r");
    EXPECT_EQ(m.record_switch, "ON");
    press("p");
    EXPECT_EQ(m.program_switch, "ON");
    m.run_timer = 5;
    press("⌡");
    EXPECT_EQ(m.run_timer, 0.0);
    press("#$");
    EXPECT_EQ(pf.commands_run.size(), 2u);
    press("1+");  // the red line and "1   +" on the tape and in the print file
    int beeps = pf.beeps;
    press("£");
    EXPECT_EQ(pf.beeps, beeps + 1);
    EXPECT_EQ(print_file(), "");
    EXPECT_EQ(tape_row(14), std::string(28, ' '));
    press("t");
    EXPECT_EQ(m.keyboard_lock, "UNLOCK");
}

TEST_F(KeyTable, UnknownKeysBeepOnceAndChangeNothing) {
    press("12");
    const std::string keys[] = {"M", "q", " ", "", "G", "T", "o"};
    for (const auto& key : keys) {
        Snapshot before = snapshot();
        int beeps = pf.beeps;
        // press reads its text as a series of keys, while press_key takes it as one key; that is
        // what lets the empty key be tried here.
        press_key(key);
        EXPECT_EQ(snapshot(), before) << "[" << key << "]";
        EXPECT_EQ(pf.beeps, beeps + 1) << "[" << key << "]";
    }
}

// "B" sets the buffer, "/" makes it "B/", and "C" then replaces both characters, not just the
// letter. The second "/" is appended to what is there, giving "C/".
TEST_F(KeyTable, LettersReplaceAndSlashAppends) {
    press("B/C");
    EXPECT_EQ(m.instruction_buffer, "C");
    press("/");
    EXPECT_EQ(m.instruction_buffer, "C/");
}

// The pause is read from the platform's clock, as the difference around one key. The rows run on
// the same machine: "r" stands twice so that switching on and switching off are both timed, and
// "k" stands just before "t", which still works under the lock.
TEST_F(KeyTable, EveryKeyEndsWithItsPause) {
    const std::pair<const char*, double> cases[] = {
        {"1", 0.4}, {"+", 0.4}, {"q", 0.4}, {"d", 0.7}, {"u", 0.7},
        {"r", 0.7}, {"r", 0.7}, {"p", 0.7}, {"k", 0.7}, {"t", 0.7},
    };
    for (const auto& [key, seconds] : cases) {
        double before = pf.clock;
        press(key);
        EXPECT_NEAR(pf.clock - before, seconds, 1e-9) << key;
    }
}

using Switches = CoreTest;

// Only the exact text "UNLOCK" leads to "LOCK". The comparison minds the case, so "unlock" counts
// as other text and ends as "UNLOCK", as the empty text does.
TEST_F(Switches, LockTogglesAndAnyOtherTextUnlocks) {
    const std::pair<const char*, const char*> cases[] = {
        {"UNLOCK", "LOCK"}, {"LOCK", "UNLOCK"}, {"unlock", "UNLOCK"}, {"", "UNLOCK"}};
    for (const auto& [before, after] : cases) {
        m.keyboard_lock = before;
        press("k");
        EXPECT_EQ(m.keyboard_lock, after) << before;
    }
}

// At 0 and 15 the key leaves the setting where it is instead of wrapping round. The capacity is a
// 1 followed by 22 - d zeros, so setting 15 gives 7 zeros, and it must follow each change of the
// setting.
TEST_F(Switches, DecimalSettingStaysWithinItsRange) {
    const std::tuple<int, const char*, int, const char*> cases[] = {
        {0, "d", 0, "10000000000000000000000"},
        {15, "u", 15, "10000000"},
        {2, "u", 3, "10000000000000000000"},
        {2, "d", 1, "1000000000000000000000"},
    };
    for (const auto& [from, key, to, capacity] : cases) {
        m.decimal_setting = from;
        press(key);
        EXPECT_EQ(m.decimal_setting, to);
        EXPECT_EQ(m.capacity, capacity);
        // The cell holds the last digit only: for setting 15 it is '0' + 5, the character '5'.
        EXPECT_EQ(pf.char_at(20, 60), '0' + to % 10);  // the status line shows it
    }
}

// Switching on sets the step pointer, to 0 or, with the program switch on, to 72. Switching off
// copies the pointer to highest_step: two recorded additions take it from 0 to 2, and with nothing
// recorded after the second start it stays at 72.
TEST_F(Switches, RecordSwitchSetsThePointers) {
    m.step_pointer = 9;
    press("r");
    EXPECT_EQ(m.step_pointer, 0);
    press("++r");
    EXPECT_EQ(m.record_switch, "OFF");
    EXPECT_EQ(m.highest_step, 2);
    press("pr");
    EXPECT_EQ(m.step_pointer, 72);
    m.record_switch = "on";  // anything but "OFF" turns it off
    press("r");
    EXPECT_EQ(m.record_switch, "OFF");
    EXPECT_EQ(m.highest_step, 72);
}

// Only switching on copies the step pointer. The 9 set before switching off must not reach the
// listing pointer, which keeps its 7.
TEST_F(Switches, ProgramSwitchSetsTheListingPointer) {
    m.step_pointer = 7;
    press("p");
    EXPECT_EQ(m.program_switch, "ON");
    EXPECT_EQ(m.listing_pointer, 7);
    m.step_pointer = 9;
    press("p");
    EXPECT_EQ(m.program_switch, "OFF");
    EXPECT_EQ(m.listing_pointer, 7);
}

using TotalReset = CoreTest;

// Each part is first moved away from its reset value, so that both a missed reset and an unwanted
// one show up.
TEST_F(TotalReset, ClearsMachineButKeepsSettingAndErrorCode) {
    program({"AV", "+", "V"});
    set_setting(4);
    for (auto& r : m.reg) r = "5";
    m.r_split = "6";
    m.long_program = true;
    m.run_timer = 12;
    m.character_index = 3;
    press("*");  // refused: error code 1 and the light
    // The switches are set directly and only after "*": with recording on, that key would be
    // stored as a step and not executed, and there would be no error code to keep.
    m.record_switch = "ON";
    m.program_switch = "ON";
    m.instruction_buffer = "B";
    // Read after the refused key, so that the last check sees just what the reset itself adds: one
    // blank line of 28 characters.
    std::string print_before = print_file();
    press("t");
    for (int r = 0; r < register_count; ++r) EXPECT_EQ(m.reg[r], "0") << register_names[r];
    EXPECT_EQ(m.r_split, "0");
    for (int n = 1; n <= step_count; ++n) EXPECT_EQ(step(n), "");
    EXPECT_EQ(m.step_pointer, 1);
    EXPECT_EQ(m.highest_step, 0);
    EXPECT_FALSE(m.long_program);
    EXPECT_EQ(m.run_timer, 0.0);
    EXPECT_EQ(m.record_switch, "OFF");
    EXPECT_EQ(m.program_switch, "OFF");
    EXPECT_EQ(m.keyboard_lock, "UNLOCK");
    EXPECT_EQ(m.decimal_setting, 4);
    // The light goes out while the code behind it stays, so the one cannot be derived from the
    // other after a reset.
    EXPECT_EQ(m.error_code, 1);
    EXPECT_FALSE(error_light());
    EXPECT_EQ(m.instruction_buffer, "B");
    EXPECT_EQ(m.character_index, 3);
    EXPECT_EQ(tape_row(14), std::string(28, ' '));
    EXPECT_EQ(print_file(), print_before + std::string(28, ' ') + "\r\n");
}

using Clicks = CoreTest;

TEST_F(Clicks, LeftClickIsTheMapCharacter) {
    pf.click(21, 2);   // '1'
    pf.click(21, 29);  // '+'
    while (!pf.mouse_script.empty()) main_loop_pass(m);
    EXPECT_EQ(reg(reg_a), "1.00");
}

// Two reports of the pressed button at one place, then one with no button. Each pressed report
// counts as a key, so "2" is entered twice and the clock moves by 2 x 0.4 = 0.8 seconds.
TEST_F(Clicks, HeldButtonRepeatsTheKey) {
    pf.mouse_script.push_back({21, 3, mouse_left});
    pf.mouse_script.push_back({21, 3, mouse_left});
    pf.mouse_script.push_back({21, 3, 0});
    double before = pf.clock;
    while (!pf.mouse_script.empty()) main_loop_pass(m);
    EXPECT_EQ(reg(reg_m), " 22");
    EXPECT_NEAR(pf.clock - before, 0.8, 1e-9);
}

TEST_F(Clicks, ClicksOffTheKeysBeep) {
    pf.click(5, 5);
    pf.click(21, 79);
    while (!pf.mouse_script.empty()) main_loop_pass(m);
    EXPECT_EQ(pf.beeps, 2);
}

// A single pass of the main loop must do the whole shutdown, both files closed included. The
// settings file gets four lines: the decimal setting between blanks, the two switches and the
// lock.
TEST_F(Clicks, RightButtonShutsDownAndSavesSettings) {
    m.decimal_setting = 5;
    pf.mouse_script.push_back({3, 3, mouse_right});
    main_loop_pass(m);
    EXPECT_TRUE(m.ended);
    EXPECT_EQ(m.print_file, nullptr);
    EXPECT_EQ(m.trace_file, nullptr);
    EXPECT_EQ(file_bytes(dir / "lumo.inf"), " 5 \r\nOFF\r\nOFF\r\nUNLOCK\r\n");
}

TEST_F(Clicks, KeyOShutsDownTheSecondWay) {
    press("1+O");
    EXPECT_TRUE(m.ended);
    EXPECT_EQ(file_bytes(dir / "lumo.prn"), crlf({tape("1   +")}));
    EXPECT_TRUE(fs::exists(dir / "lumo.inf"));
}

// One way to fail and what recovery must make of it; raise has to throw something derived from
// std::exception, since the test catches nothing else.
struct FaultCase {
    const char* name;
    std::function<void()> raise;
    bool stops_run;
    double pause;
    const char* kind;  // as the machine notes it
};
using lumo::testing::PrintTo;

class FaultRecovery : public CoreTest, public ::testing::WithParamInterface<FaultCase> {};

// Argument and out-of-range faults stop a run and cost a key's pause; the others do neither.
// std::out_of_range and std::invalid_argument share the base std::logic_error but are treated
// differently, so recovery cannot decide by that base.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FaultRecovery,
    ::testing::Values(
        FaultCase{"argument_fault", [] { raise_argument_fault("x"); }, true, 0.4, "argument"},
        FaultCase{"index_out_of_range", [] { (void)std::string("ab").at(5); }, true, 0.4,
                  "out_of_range"},
        FaultCase{"text_position", [] { (void)std::string("ab").substr(9); }, true, 0.4,
                  "out_of_range"},
        FaultCase{"machine_fault", [] { raise_machine_fault("disk"); }, false, 0.0, "machine"},
        FaultCase{"other_failure", [] { throw std::runtime_error("x"); }, false, 0.0, "exception"},
        FaultCase{"bad_argument", [] { throw std::invalid_argument("x"); }, false, 0.0,
                  "exception"}),
    CaseName());

TEST_P(FaultRecovery, AbandonsTheActionByKind) {
    const FaultCase& c = GetParam();
    m.running = true;
    double before = pf.clock;
    try {
        c.raise();
        // Reached only if raise returns; FAIL then leaves the test, so the checks below do not run
        // without a fault.
        FAIL() << "nothing was raised";
    } catch (const std::exception& fault) {
        recover_from_fault(m, fault);
    }
    EXPECT_EQ(m.running, !c.stops_run);
    EXPECT_NEAR(pf.clock - before, c.pause, 1e-9);
    ASSERT_EQ(m.faults.count, 1);
    EXPECT_STREQ(fault_kind_name(m.faults.first[0].kind), c.kind);
    expect_fault(std::string(c.kind) + ": ");
}

// Every fault counts; the first ones are kept with their reasons, the rest only counted.
TEST_F(Clicks, FaultsAreCountedWithTheirReasons) {
    // The entry is empty, so every backspace faults. The number of presses must stay above
    // FaultRecord::kept, or the limit on kept faults would not be tested.
    for (int i = 0; i < 20; ++i) press("b");
    EXPECT_EQ(m.faults.count, 20);
    ASSERT_EQ(m.faults.first.size(), FaultRecord::kept);
    EXPECT_EQ(fault_text(m.faults.first.back()), "argument: backspace on an empty entry");
    expect_fault("argument: backspace on an empty entry");
}

// The end of the scripted input has to pass through the recovering dispatcher to the test. If it
// were treated as a fault, it would be counted and the throw would not arrive here.
TEST_F(Clicks, InputExhaustionIsNoFault) {
    // The card dialog waits for a card number that no input gives.
    EXPECT_THROW(dispatch_key_recovering(m, ";"), InputExhausted);
    EXPECT_EQ(m.faults.count, 0);
}

}  // namespace
}  // namespace lumo::testing
