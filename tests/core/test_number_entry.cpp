// Number entry: what M holds and how the red entry line grows on the tape.
#include "core_fixture.hpp"

namespace lumo::testing {
namespace {

struct EntryCase {
    const char* name;
    std::string keys;
    std::string m;                  // M as held
    std::vector<std::string> rows;  // the last rows of the tape, top first
    int beeps = 0;
    const char* fault = nullptr;  // a fault the keys make on purpose
};

using lumo::testing::PrintTo;

class NumberEntry : public CoreTest, public ::testing::WithParamInterface<EntryCase> {};

using NumberEntryKeys = CoreTest;

const std::string digits22 = "1234567890123456789012";

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberEntry,
    ::testing::Values(
        EntryCase{"digits_grow_on_one_line", "12", " 12", {"", " 12"}},
        EntryCase{"point_first_starts_with_zero", ".", " 0.", {"", " 0."}},
        EntryCase{"point_first_then_digit_same_line", ".5", " 0.5", {"", " 0.5"}},
        EntryCase{"sign_first_gives_lone_minus", "N", "-", {"", "-"}},
        EntryCase{"second_sign_starts_another_line", "NN", " ", {"", "-", ""}},
        EntryCase{"sign_after_digit_same_line", "7N", "-7", {"", "-7"}},
        EntryCase{"sign_then_digit_same_line", "N7", "-7", {"", "-7"}},
        EntryCase{"leading_zeros_stay", "007", " 007", {"", " 007"}},
        EntryCase{"second_point_ignored", "1.2.3", " 1.23", {"", " 1.23"}},
        EntryCase{"23rd_digit_refused", digits22 + "5", " " + digits22, {"", " " + digits22}, 1},
        EntryCase{"point_after_22_digits_accepted",
                  digits22 + ".",
                  " " + digits22 + ".",
                  {"", " " + digits22 + "."}},
        EntryCase{"backspace_takes_point_and_digit", "12.b", " 1", {"", " 1"}},
        // "b" keeps the continue flag: after "." it starts a new line of its own.
        EntryCase{"backspace_on_zero_point_empties", ".b", " ", {" 0.", ""}},
        EntryCase{"backspace_to_empty_resets_sign",
                  "N5bb",
                  " ",
                  {"", ""},
                  0,
                  "backspace on an empty entry"},
        EntryCase{"new_number_after_instruction", "5+7", " 7", {"5   +", " 7"}},
        // ... and after "12" it overwrites the current line, the printed "+" line.
        EntryCase{"backspace_after_instruction_shortens_old_digits", "12+b", " 1", {" 12", " 1"}}),
    CaseName());

TEST_P(NumberEntry, HoldsTheTypedTextAndShowsIt) {
    const EntryCase& c = GetParam();
    if (c.fault) expect_fault(c.fault);
    press(c.keys);
    EXPECT_EQ(reg(reg_m), c.m);
    std::vector<std::string> expected;
    for (const auto& r : c.rows) expected.push_back(tape(r));
    EXPECT_EQ(last_tape_rows(static_cast<int>(expected.size())), expected);
    EXPECT_EQ(pf.beeps, c.beeps);
}

TEST_F(NumberEntryKeys, RedLinesNeverReachThePrintFile) {
    press("12.5");
    EXPECT_EQ(print_file(), "");
    EXPECT_EQ(pf.attr_at(14, 7), 4 + 7 * 16);  // red ink on light grey
}

TEST_F(NumberEntryKeys, BackspaceOnEmptyEntryChangesNothingAndPauses) {
    press("5+");  // entry digits stay "5" after the instruction
    press("b");   // " " in M; entry now empty
    std::string m_before = m.reg[reg_m];
    auto rows_before = last_tape_rows(14);
    double clock_before = pf.clock;
    press("b");
    expect_fault("argument: backspace on an empty entry");
    EXPECT_EQ(m.reg[reg_m], m_before);
    EXPECT_EQ(last_tape_rows(14), rows_before);
    EXPECT_NEAR(pf.clock - clock_before, 0.4, 1e-9);
    EXPECT_FALSE(m.running);
}

TEST_F(NumberEntryKeys, IgnoredWhileRecordingOrLocked) {
    press("r12");
    EXPECT_EQ(reg(reg_m), "0");
    press("rk34");
    EXPECT_EQ(reg(reg_m), "0");
    press("k56");
    EXPECT_EQ(reg(reg_m), " 56");
}

}  // namespace
}  // namespace lumo::testing
