// Taking hand-made cards apart: markers, the limit of the step part, register values,
// files that end early and cards written by other means.
#include "card_fixture.hpp"
#include "cards/cards.hpp"

namespace lumo::testing {
namespace {

using lumo::testing::PrintTo;

// Each case lays a card's raw bytes down as a file, reads it into a machine that already holds
// other contents, and compares the steps, the registers, the long flag, the highest step and the
// step pointer. The old contents are easy to recognise, so what reading left alone can be told
// from what it set or cleared. The program switch decides where the card's first line goes: step 1
// with OFF, step 72 with ON. A last test asks for a card that was never laid down and expects the
// machine unchanged.
const std::vector<std::string> old_registers = {"d/", "d", "e/", "e", "f/", "f"};
// The first value after the marker belongs to D/, the second to D, and so on. The set-up and the
// comparison both go through this order, so it has to agree with the register lists of the cases.
constexpr std::array<RegisterIndex, 6> card_order = {reg_d_split, reg_d,       reg_e_split,
                                                     reg_e,       reg_f_split, reg_f};

// The length of the step list also gives the expected highest step, so an empty step inside a
// program has to be listed. The register list needs six entries: a register the card does not
// reach is given its old lower-case value.
struct ReadCase {
    const char* name;
    std::string program_switch;
    std::string bytes;
    std::vector<std::string> steps;  // from the card's first step up to the highest step
    bool long_program;
    std::vector<std::string> registers;  // D/ D E/ E F/ F after reading
};

// The first list is taken by value, so the caller's own list stays as it was and calls can be
// nested to build steps, marker and registers in one expression.
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class CardReading : public CardTest, public ::testing::WithParamInterface<ReadCase> {
  protected:
    // The base set-up runs first, so nothing it does can overwrite the old contents planted here.
    void SetUp() override {
        CardTest::SetUp();
        for (int s = 1; s <= step_count; ++s) set_step(m, s, "old");
        // A register that reading leaves alone still shows its own name in lower case, which tells
        // it from one that was emptied or given another register's value.
        for (std::size_t i = 0; i < 6; ++i) m.reg[card_order[i]] = old_registers[i];
        m.reg[reg_a] = "a";
        // The flag starts as the opposite of the expected one, so reading has to set it in every
        // case, even for an empty file without a marker.
        m.long_program = !GetParam().long_program;
        // No case ends with highest step 9 or step pointer 50, so a value that reading forgot to
        // set fails the test.
        m.highest_step = 9;
        m.step_pointer = 50;
    }
};

TEST_P(CardReading, StateAfterReading) {
    const ReadCase& c = GetParam();
    set_switches("OFF", c.program_switch);
    put_file("schede/lumocard.042", c.bytes);
    ASSERT_TRUE(read_card(m, 42));
    int first = c.program_switch == "ON" ? 72 : 1;
    // Two steps give 1 - 1 + 2 = 2 with the switch OFF and 72 - 1 + 2 = 73 with it ON. A card
    // without steps gives 0 with the switch OFF.
    int highest = first - 1 + static_cast<int>(c.steps.size());
    EXPECT_EQ(m.highest_step, highest);
    EXPECT_EQ(steps(first, highest), c.steps);
    // Steps after the card's last one must be emptied, not left as "old". When the highest step is
    // 120, nothing is left to check and the expected list has no entries.
    EXPECT_EQ(steps(highest + 1, 120), std::vector<std::string>(120 - highest, ""));
    // With the switch ON, steps 1 to 71 must survive the reading; with it OFF this range is empty.
    EXPECT_EQ(steps(1, first - 1), std::vector<std::string>(first - 1, "old"));
    EXPECT_EQ(m.long_program, c.long_program);
    std::vector<std::string> regs;
    for (auto r : card_order) regs.push_back(m.reg[r]);
    EXPECT_EQ(regs, c.registers);
    // A has no place on a card, so reading must not touch it.
    EXPECT_EQ(m.reg[reg_a], "a");
    EXPECT_EQ(m.step_pointer, first);
}

// Six different values, so that two registers exchanged or a value read twice shows up.
const std::vector<std::string> six = {"1", "2", "3", "4", "5", "6"};

// Values are split at commas and line ends, and reading stops after six. In CommaAtLineEnd, "1,"
// gives "1" and "", "2, " gives "2" and "", and "3,,4" gives "3" and "", so 4, 5 and 6 are never
// reached. In CommaAtFileEnd the comma still yields one empty value for E/, while E, F/ and F keep
// theirs. With the switch ON only 49 lines fit, and the fiftieth counts as the marker: "A1" there
// makes the program long, but a "#1" after 60 step lines does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, CardReading,
    ::testing::Values(
        ReadCase{
            "TwoStepFullCard", "OFF", crlf(concat({"+", "S", "#0"}, six)), {"+", "S"}, false, six},
        ReadCase{"LongMarkerFifthLine",
                 "OFF",
                 crlf({"A+", "B+", "C+", "S", "#1", "1", "2"}),
                 {"A+", "B+", "C+", "S"},
                 true,
                 {"1", "2", "e/", "e", "f/", "f"}},
        ReadCase{"MarkerOfOneHash",
                 "OFF",
                 crlf({"S", "#", "9"}),
                 {"S"},
                 false,
                 {"9", "d", "e/", "e", "f/", "f"}},
        ReadCase{"MarkerEndingInOne",
                 "OFF",
                 crlf({"S", "#0001", "9"}),
                 {"S"},
                 true,
                 {"9", "d", "e/", "e", "f/", "f"}},
        ReadCase{"MarkerFirstLine", "OFF", crlf(concat({"#0"}, six)), {}, false, six},
        // After 120 step lines the next line is the marker, whatever it begins with.
        ReadCase{"AfterOneTwentyShort",
                 "OFF",
                 crlf(concat(numbered_steps(120), {"A+", "7"})),
                 numbered_steps(120),
                 false,
                 {"d/", "d", "e/", "e", "f/", "f"}},
        ReadCase{"AfterOneTwentyLong",
                 "OFF",
                 crlf(concat(numbered_steps(120), {"#1", "7"})),
                 numbered_steps(120),
                 true,
                 {"7", "d", "e/", "e", "f/", "f"}},
        ReadCase{"AfterOneTwentyEmptyLine",
                 "OFF",
                 crlf(concat(numbered_steps(120), {""})),
                 numbered_steps(120),
                 false,
                 {"d/", "d", "e/", "e", "f/", "f"}},
        // A short marker on a long step part: only the registers the program leaves free.
        ReadCase{"HundredStepsShort",
                 "OFF",
                 crlf(concat(concat(numbered_steps(100), {"#0"}), six)),
                 numbered_steps(100),
                 false,
                 {"1", "d", "e/", "e", "f/", "f"}},
        ReadCase{"SixtyStepsShort",
                 "OFF",
                 crlf(concat(concat(numbered_steps(60), {"#0"}), six)),
                 numbered_steps(60),
                 false,
                 {"1", "2", "3", "4", "f/", "f"}},
        ReadCase{"LeadingBlanksSkipped",
                 "OFF",
                 crlf({"#1", " 5", "   -2.5", "", "  ", "7  ", " "}),
                 {},
                 true,
                 {"5", "-2.5", "", "", "7  ", ""}},
        ReadCase{"CommasSplitValues", "OFF", crlf({"#1", "1,2", "3", "  4,  5,6"}), {}, true, six},
        // The next value starts right after a comma, even when only the line end follows.
        ReadCase{"CommaAtLineEnd",
                 "OFF",
                 crlf({"#1", "1,", "2, ", "3,,4", "5", "6"}),
                 {},
                 true,
                 {"1", "", "2", "", "3", ""}},
        ReadCase{"CommaBeforeLastLine",
                 "OFF",
                 crlf({"#1", "1", "2", "3", "4", "5,", "6"}),
                 {},
                 true,
                 {"1", "2", "3", "4", "5", ""}},
        ReadCase{
            "CommaAtFileEnd", "OFF", "#1\r\n1\r\n2,", {}, true, {"1", "2", "", "e", "f/", "f"}},
        ReadCase{"BlanksAndCommasInSteps",
                 "OFF",
                 crlf({" A+", "B, C", "S ", "#0"}),
                 {" A+", "B, C", "S "},
                 false,
                 {"d/", "d", "e/", "e", "f/", "f"}},
        ReadCase{"EndsInStepPart",
                 "OFF",
                 crlf({"A+", "S"}),
                 {"A+", "S"},
                 false,
                 {"d/", "d", "e/", "e", "f/", "f"}},
        ReadCase{"EmptyFile", "OFF", "", {}, false, {"d/", "d", "e/", "e", "f/", "f"}},
        ReadCase{"EndsInRegisters",
                 "OFF",
                 crlf({"S", "#1", "1", "2"}),
                 {"S"},
                 true,
                 {"1", "2", "e/", "e", "f/", "f"}},
        ReadCase{"LineFeedsOnly", "OFF", "A+\nS\n#1\n1\n2\n3\n4\n5\n6\n", {"A+", "S"}, true, six},
        ReadCase{"LastLineWithoutEnd",
                 "OFF",
                 "S\r\n#1\r\n1\r\n2",
                 {"S"},
                 true,
                 {"1", "2", "e/", "e", "f/", "f"}},
        ReadCase{
            "MarkerWithoutEnd", "OFF", "S\r\n#1", {"S"}, true, {"d/", "d", "e/", "e", "f/", "f"}},
        ReadCase{"CodePageBytes",
                 "OFF",
                 crlf({"A\x19", "B/\x18", "C\x17", "M\x04", "\xF6", "\xFB", "#0"}),
                 {"A\x19", "B/\x18", "C\x17", "M\x04", "\xF6", "\xFB"},
                 false,
                 {"d/", "d", "e/", "e", "f/", "f"}},
        // A half card read with the switch OFF: its 49 lines become steps 1 to 49, and the
        // registers free at 49 steps find no line left.
        ReadCase{"HalfCardIntoFirstHalf",
                 "OFF",
                 crlf(numbered_steps(49)),
                 numbered_steps(49),
                 false,
                 {"d/", "d", "e/", "e", "f/", "f"}},
        ReadCase{"HalfCard",
                 "ON",
                 crlf(numbered_steps(49)),
                 numbered_steps(49),
                 false,
                 {"d/", "d", "e/", "e", "f/", "f"}},
        ReadCase{"FullCardIntoSecondHalf",
                 "ON",
                 crlf(concat({"+", "S", "#0"}, six)),
                 {"+", "S"},
                 false,
                 {"d/", "d", "e/", "e", "f/", "f"}},
        ReadCase{"LongCardIntoSecondHalf",
                 "ON",
                 crlf(concat(numbered_steps(60), {"#1"})),
                 numbered_steps(49),
                 false,
                 {"d/", "d", "e/", "e", "f/", "f"}},
        ReadCase{"MarkerAfterFortyNineInSecondHalf",
                 "ON",
                 crlf(concat(numbered_steps(49), {"A1"})),
                 numbered_steps(49),
                 true,
                 {"d/", "d", "e/", "e", "f/", "f"}}),
    CaseName());

TEST_F(CardTest, MissingCardChangesNothing) {
    set_switches("OFF", "OFF");
    put_steps(1, {"A+", "S"});
    m.highest_step = 2;
    m.step_pointer = 17;
    m.reg[reg_d] = "4";
    // The copy is taken after all the values are set, so the comparison covers every step and
    // register, not just the few given here.
    auto before = m;
    EXPECT_FALSE(read_card(m, 5));
    EXPECT_EQ(m.steps, before.steps);
    EXPECT_EQ(m.reg, before.reg);
    EXPECT_EQ(m.highest_step, 2);
    EXPECT_EQ(m.step_pointer, 17);
}

}  // namespace
}  // namespace lumo::testing
