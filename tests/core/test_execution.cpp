// Running programs: start and stop, jumps, reference points, program constants, the trace.
#include "core_fixture.hpp"

namespace lumo::testing {
namespace {

using Execution = CoreTest;

// Runs small programs through the real key dispatcher and checks where a run stops, what it leaves
// in the registers and what it prints or traces. A test loads steps with program(), sets
// registers, then calls press(), which dispatches the keys and runs any started program until it
// stops or hits step_limit. A jump key looks for its reference point and goes on at the step after
// it; the step pointer left behind tells how the run ended. A stop step leaves it one past itself,
// while a refused instruction leaves it on the refused step. Faults raised on purpose are declared
// with expect_fault, as the fixture's teardown rejects others.
TEST_F(Execution, JumpKeyStartsALoopThatEscStops) {
    program({"AV", "+", "V"});
    m.reg[reg_m] = " 1";
    pf.push_key("\x1b");  // read after the first character the run executes
    press("V");
    EXPECT_EQ(tape_row(14), tape("V"));
    EXPECT_EQ(reg(reg_a), "1.00");
    EXPECT_FALSE(m.running);
    EXPECT_EQ(m.step_pointer, 2);
    EXPECT_EQ(m.character_index, 2);
    // The interrupted "+" was already done, so it is not repeated; step 2 is then entered three
    // more times, taking A from 1.00 to 4.00.
    step_limit = 6;  // "S" resumes mid-step: steps 3, 2, 3, 2, 3, 2 entered
    press("S");
    EXPECT_EQ(reg(reg_a), "4.00");
    EXPECT_EQ(tape_row(14), tape("1   S"));
}

TEST_F(Execution, OtherPcKeysDuringARunAreLost) {
    program({"AV", "+", "S"});
    m.reg[reg_m] = " 1";
    pf.push_keys("q");
    press("V");
    EXPECT_EQ(reg(reg_a), "1.00");
    EXPECT_EQ(m.step_pointer, 4);
    EXPECT_TRUE(pf.keys.empty());
}

// The text of A is rewritten by the test itself, jump or not: "-0" becomes "0" and "0.50" becomes
// ".5", hence a separate expected value.
struct ConditionalCase {
    const char* name;
    std::string a;
    bool jumps;
    std::string a_after;
};
using lumo::testing::PrintTo;

class ConditionalJump : public CoreTest, public ::testing::WithParamInterface<ConditionalCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionalJump,
    ::testing::Values(ConditionalCase{"zero_falls_through", "0", false, "0"},
                      ConditionalCase{"negative_falls_through", "-3", false, "-3"},
                      ConditionalCase{"negative_zero_falls_through", "-0", false, "0"},
                      ConditionalCase{"positive_with_blank_jumps", " 2", true, "2"},
                      ConditionalCase{"positive_fraction_jumps", "0.50", true, ".5"}),
    CaseName());

TEST_P(ConditionalJump, ByHand) {
    const ConditionalCase& c = GetParam();
    program({"A/V", "S"});
    m.reg[reg_a] = c.a;
    // Away from both program steps, so that falling through (5 to 6) and jumping (step 2 run,
    // pointer 3) give different results.
    m.step_pointer = 5;
    press("/V");
    EXPECT_EQ(m.reg[reg_a], c.a_after);
    if (c.jumps) {
        EXPECT_EQ(tape_row(14), tape("/V"));  // a leading slash keeps its place
        EXPECT_EQ(m.step_pointer, 3);         // ran step 2 "S" and stopped after it
    } else {
        EXPECT_EQ(m.step_pointer, 6);  // up by one even with no program running
    }
    EXPECT_FALSE(m.running);
}

// An unprefixed jump takes A; C, D and R as first letter turn into B, E and F, and a slash is
// carried over. Whatever is not a jump, reference points such as "BV" included, gives an empty
// string.
TEST(JumpTable, ReferencePointOfEachJump) {
    const std::pair<const char*, const char*> cases[] = {
        {"V", "AV"},    {"W", "AW"},    {"CV", "BV"},   {"DW", "EW"}, {"RY", "FY"}, {"/Z", "A/Z"},
        {"C/V", "B/V"}, {"D/W", "E/W"}, {"R/Z", "F/Z"}, {"C//V", ""}, {"CS", ""},   {"//V", ""},
        {"A/V", ""},    {"/CV", ""},    {"BV", ""},     {"", ""},
    };
    for (const auto& [jump, reference] : cases) EXPECT_EQ(reference_for_jump(jump), reference);
}

TEST_F(Execution, PairedJumpsFindTheirReferencePoints) {
    program({"BV", "B↓", "S", "EW", "C↓", "S", "F/Z", "D↓", "S"});
    m.reg[reg_b] = "1", m.reg[reg_c] = "2", m.reg[reg_d] = "3";
    const std::pair<const char*, const char*> cases[] = {{"CV", "1"}, {"DW", "2"}, {"R/Z", "3"}};
    for (const auto& [keys, a] : cases) {
        m.reg[reg_a] = "1";  // above zero for the conditional R/Z
        press(keys);
        EXPECT_EQ(reg(reg_a), a) << keys;
    }
}

// The search ends at the empty step 2, so "AV" at step 3 is out of reach. Error 4 lights up and
// the pointer keeps its old value.
TEST_F(Execution, ReferencePointAfterAnEmptyStepIsNotFound) {
    program({"S", "", "AV"});
    m.step_pointer = 7;
    press("V");
    EXPECT_TRUE(error_light());
    EXPECT_EQ(m.error_code, 4);
    EXPECT_EQ(m.step_pointer, 7);
    EXPECT_FALSE(m.running);
}

TEST_F(Execution, ReferencePointsArePassedOverWhileRunning) {
    program({"AV", "BV", "A/W", "C↓", "S"});
    m.reg[reg_c] = "9";
    press("V");
    EXPECT_EQ(reg(reg_a), "9");
    EXPECT_EQ(m.step_pointer, 6);
}

TEST_F(Execution, StopRightAfterStartUpFaultsBeforeExecuting) {
    program({"B↓"});
    m.reg[reg_b] = "5";
    double clock_before = pf.clock;
    press("S");
    // Faults are matched in TearDown, as a part of their text, so declaring this one after the key
    // press is early enough.
    expect_fault("argument: character position 0");
    EXPECT_EQ(tape_row(14), tape("0   S"));
    EXPECT_FALSE(m.running);
    EXPECT_EQ(reg(reg_a), "0");
    EXPECT_EQ(trace_file(), "");
    EXPECT_NEAR(pf.clock - clock_before, 0.4, 1e-9);  // the fault's pause, not the key's
}

TEST_F(Execution, StopStepHaltsAndStopKeyResumesAfterIt) {
    program({"AV", "S", "B↓", "S"});
    m.reg[reg_b] = "7";
    press("V");
    EXPECT_EQ(m.step_pointer, 3);
    EXPECT_EQ(reg(reg_a), "0");
    press("S");
    EXPECT_EQ(reg(reg_a), "7");
    EXPECT_EQ(m.step_pointer, 5);
    EXPECT_EQ(m.character_index, 1);
}

// "B+" runs without leaving a tape line; the print step does, its text filling the 28 positions as
// 20 blanks, "2.00", two blanks and "M♦".
TEST_F(Execution, RunningPrintsOnlyWithThePrintKey) {
    program({"AV", "B+", "M♦", "S"});
    m.reg[reg_b] = "2";
    press("V");
    EXPECT_EQ(pf.beeps, 1);  // the "M" of "M♦" is no key
    EXPECT_EQ(last_tape_rows(2),
              (std::vector<std::string>{tape("V"), tape(std::string(20, ' ') + "2.00  M♦")}));
    EXPECT_EQ(reg(reg_a), "2.00");
}

TEST_F(Execution, RefusedInstructionStopsTheRun) {
    program({"AV", "÷", "B↓", "S"});
    m.reg[reg_b] = "7";
    press("V");
    EXPECT_FALSE(m.running);
    EXPECT_EQ(m.error_code, 3);
    EXPECT_EQ(m.step_pointer, 2);
    EXPECT_EQ(reg(reg_a), "0");
}

// The "S" inside "RS" is part of the exchange of R and D and must not halt the run as a lone "S"
// does.
TEST_F(Execution, ExchangeRsGoesOnWithTheNextStep) {
    program({"AV", "RS", "B↓", "S"});
    m.reg[reg_r] = "1", m.reg[reg_d] = "2", m.reg[reg_b] = "3";
    press("V");
    EXPECT_EQ(reg(reg_r), "2");
    EXPECT_EQ(reg(reg_d), "1");
    EXPECT_EQ(reg(reg_a), "3");
    EXPECT_EQ(m.step_pointer, 5);
}

struct ConstantCase {
    const char* name;
    std::vector<std::string> steps;  // after "AV", "A/↑"
    std::string m;
};

class ProgramConstant : public CoreTest, public ::testing::WithParamInterface<ConstantCase> {};

// Digits come lowest first: "R+" gives 4, "R/↓" a 1 with the point after it, "D↑" a 2, which makes
// 21.4. A first letter D or E marks the ending step, E making the number negative, so "F*" then
// "E↓" read 9, then 1, as -19.
INSTANTIATE_TEST_SUITE_P(Cases, ProgramConstant,
                         ::testing::Values(ConstantCase{"decimal", {"R+", "R/↓", "D↑"}, "21.4"},
                                           ConstantCase{"negative_integer", {"E/-"}, "-5."},
                                           ConstantCase{
                                               "negative_with_f_steps", {"F*", "E↓"}, "-19"},
                                           ConstantCase{"eleven_digits",
                                                        {"R↓", "R↓", "R↓", "R↓", "R↓", "R↓", "R↓",
                                                         "R↓", "R↓", "R↓", "D↑"},
                                                        "21111111111"}),
                         CaseName());

TEST_P(ProgramConstant, ReadIntoM) {
    std::vector<std::string> steps = {"AV", "A/↑"};
    for (const auto& s : GetParam().steps) steps.push_back(s);
    steps.push_back("B↓");
    steps.push_back("S");
    program(steps);
    m.reg[reg_b] = "8";
    press("V");
    EXPECT_EQ(reg(reg_m), GetParam().m);
    EXPECT_EQ(reg(reg_a), "8");  // the run went on after the last digit step
    EXPECT_FALSE(m.running);
}

TEST_F(Execution, ConstantSlotsKeepTheirDigitsForForeignSymbols) {
    // The first constant leaves 4 in slot 1 and 2 in slot 2, and the slots are not cleared when
    // the second one starts.
    program({"AV", "A/↑", "R+", "D↑", "A/↑", "RV", "D↑", "S"});
    press("V");
    EXPECT_EQ(reg(reg_m), "24");  // "RV" has no digit: slot 1 keeps the 4
}

TEST_F(Execution, ConstantOfTwelveDigitsIsAFault) {
    std::vector<std::string> steps = {"AV", "A/↑"};
    // Steps 3 to 14 hold the digits, one more than the 11 allowed, so the fault comes before "D↑"
    // at step 15 is reached.
    for (int i = 0; i < 12; ++i) steps.push_back("R↓");
    steps.push_back("D↑");
    program(steps);
    press("V");
    expect_fault("argument: constant of more than 11 digits");
    EXPECT_FALSE(m.running);
    EXPECT_FALSE(error_light());
    EXPECT_EQ(m.step_pointer, 14);  // the twelfth digit step
}

TEST_F(Execution, ConstantWithoutItsEndingStepFaultsPastStep120) {
    std::vector<std::string> steps = {"AV"};
    while (steps.size() < 113) steps.push_back("BV");  // passed over on the way
    // Lands on step 114, leaving six digit steps up to 120. That is below the limit of 11 digits,
    // so the read runs out of memory before it can fail for length.
    steps.push_back("A/↑");
    while (steps.size() < 120) steps.push_back("R+");
    program(steps);
    press("V");
    expect_fault("argument: step 121 outside 1-120");
    EXPECT_FALSE(m.running);
    EXPECT_EQ(m.step_pointer, 121);
}

TEST_F(Execution, RunningOffTheEndOfMemoryStops) {
    program({"AV"});
    press("V");
    expect_fault("argument: step 121 outside 1-120");
    EXPECT_FALSE(m.running);
    EXPECT_FALSE(error_light());
    EXPECT_EQ(m.step_pointer, 121);
    std::string trace = trace_file();
    // An empty step does not end a run, as it ends a search for a reference point. Each of the 119
    // steps leaves a line of 96 bytes: 14 of step number and text, 80 of registers, and the line
    // end.
    EXPECT_EQ(trace.size(), 119u * 96u);  // steps 2 to 120, empty ones included
}

TEST_F(Execution, TraceLineLayout) {
    program({"AV", "B/+", "S"});
    m.reg[reg_a] = "1";
    m.reg[reg_m] = " 2";
    m.reg[reg_b_split] = "123456789012345678901234567890";
    // The run begins at step 2, after the reference point, so the trace has two lines. The second
    // shows what "B/+" did: the B/ value in M, its sum with 1 in R, and "%" in A.
    press("V");
    std::string trace = trace_file();
    ASSERT_EQ(trace.size(), 96u * 2);
    // Registers as they stand before the step, trimmed and right-aligned in 25, 25, 30.
    EXPECT_EQ(trace.substr(0, 96), "  2 --> B/+   " + std::string(24, ' ') + "1" +
                                       std::string(24, ' ') + "2" + std::string(29, ' ') + "0\r\n");
    // A field longer than its width keeps its last characters.
    EXPECT_EQ(trace.substr(96), "  3 --> S     " + std::string(24, ' ') + "%" +
                                    "6789012345678901234567890" +
                                    "123456789012345678901234567891\r\n");
}

// Step 0 names no step (and empty registers show as blanks): the line is laid out all the same.
TEST_F(Execution, TraceLineOfStepZeroAndEmptyRegisters) {
    m.step_pointer = 0;
    m.reg[reg_a] = "";
    m.reg[reg_m] = "";
    m.reg[reg_r] = "";
    // The line is 14 + 80 = 94 characters here, as trace_line leaves out the line end found in the
    // file.
    EXPECT_EQ(trace_line(m), "  0 -->       " + std::string(80, ' '));
}

TEST_F(Execution, NoTraceWhileIdle) {
    // Instructions keyed by hand are carried out too, but they write no trace lines.
    press("12+B↓");
    EXPECT_EQ(trace_file(), "");
}

}  // namespace
}  // namespace lumo::testing
