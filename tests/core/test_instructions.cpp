// Every instruction keyed by hand: registers after it, error code and light, tape lines.
#include "core_fixture.hpp"

namespace lumo::testing {
namespace {

using Registers = std::vector<std::pair<RegisterIndex, std::string>>;

// Cases are built by position, so the order of these fields is part of every table below: a field
// put in the middle shifts the values after it. The defaulted fields at the end let a case stop
// early, but one that needs highest_step has to spell out those before it, as d_store_works_at_96
// does with 0, false, {}, 96.
struct InstructionCase {
    const char* name;
    // Decimals that A keeps; the rest is cut, not rounded. At 2, 1.255 less 3 leaves -1.74 in A
    // while R has the full -1.745. The cases range from 0 to 15.
    int setting;
    // Texts planted straight into the registers, so forms that matter to a case, such as "0.0", a
    // lone blank or trailing zeros, are there exactly as written when the keys are pressed.
    Registers given;
    // Numbers and instructions in one string, pressed from left to right: "5B/↑" enters 5 and then
    // stores it in the split half of B.
    std::string keys;
    // Registers left out are not checked, so a refusal has to list what must stay unchanged. The
    // comparison is on text, not on value: a number keyed in starts with a blank (" 5"), while one
    // loaded by a letter comes without it ("4" after "B+").
    Registers expected;
    // In these tables 1 is an instruction or operand that is refused, 2 a product above the
    // capacity, and 3 a division by zero or the root of a negative number.
    int error_code = 0;
    // Kept apart from the code because the two can differ: "/↓" turns the light on and leaves the
    // code at 0.
    bool error_light = false;
    // Oldest row first, the last one being the bottom of the tape. An empty list and a list with
    // one empty text are different: {} checks nothing, {""} demands that the bottom row is blank,
    // which is how a case shows that nothing was printed.
    std::vector<std::string> rows = {};  // the last rows of the tape (UTF-8); none: unchecked
    // Stands for the length of the stored program, which decides whether D, F and R can be used:
    // the cases place the limit for D between 96 and 97.
    int highest_step = 0;
};

using lumo::testing::PrintTo;

// One test body serves all the tables below. GoogleTest builds a new fixture for each case, so
// registers, tape and error state do not carry over from one case to the next.
class Instructions : public CoreTest, public ::testing::WithParamInterface<InstructionCase> {};

// With four more characters, as in "  R*" or "   *", this fills the 28 positions of a tape row.
const std::string b24(24, ' ');

// A gets the result at the setting, R what the cut left out or the full result: 7 ÷ 2 at setting 0
// gives 3 and remainder 1. The root of 2 is 1.41, whose square 1.9881 is short by 0.0119, and R
// shows that as 11.9; M ends as twice the root, 8 for 16. At setting 15 a product of 10000000
// passes and 100000000 is refused, yet -100000000 is not: it goes whole into R, and A gets "%". A
// refusal must come before any register is rewritten, hence the operands with unusual texts.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, Instructions,
    ::testing::Values(
        InstructionCase{"add_twice_cuts_a_to_setting",
                        2,
                        {},
                        "1+1+",
                        {{reg_a, "2.00"}, {reg_r, "2"}},
                        0,
                        false,
                        {" 1", "1   +", " 1", "1   +"}},
        InstructionCase{"subtract_full_result_in_r",
                        2,
                        {{reg_a, "1.255"}},
                        "3-",
                        {{reg_a, "-1.74"}, {reg_r, "-1.745"}},
                        0,
                        false,
                        {" 3", "3   -"}},
        InstructionCase{"lettered_operand_loaded_into_m",
                        2,
                        {{reg_a, "1"}, {reg_b, "4"}},
                        "B+",
                        {{reg_a, "5.00"}, {reg_m, "4"}},
                        0,
                        false,
                        {"4  B+"}},
        InstructionCase{"divide_setting_0_remainder",
                        0,
                        {{reg_a, "7"}},
                        "2÷",
                        {{reg_a, "3"}, {reg_r, "1"}},
                        0,
                        false,
                        {" 2", " 2   ÷", std::string(23, ' ') + "3  A♦"}},
        InstructionCase{"divide_by_zero_refused",
                        2,
                        {{reg_a, "7"}, {reg_m, "0"}},
                        "÷",
                        {{reg_a, "7"}},
                        3,
                        true},
        InstructionCase{"divide_by_zero_point_zero_refused",
                        2,
                        {{reg_a, "7"}, {reg_m, "0.0"}},
                        "÷",
                        {{reg_a, "7"}},
                        3,
                        true},
        InstructionCase{"divide_by_lone_blank_refused",
                        2,
                        {{reg_a, "7"}, {reg_m, " "}},
                        "÷",
                        {{reg_a, "7"}},
                        3,
                        true},
        InstructionCase{"multiply_prints_operand_and_result",
                        2,
                        {{reg_a, "3"}},
                        "4x",
                        {{reg_a, "12.00"}, {reg_r, "12"}},
                        0,
                        false,
                        {" 4   x", std::string(19, ' ') + "12.00  A♦"}},
        InstructionCase{"product_above_capacity_refused",
                        15,
                        {{reg_a, "10000"}, {reg_m, "10000"}, {reg_r, "9"}},
                        "x",
                        {{reg_a, "10000"}, {reg_r, "9"}},
                        2,
                        true},
        InstructionCase{"product_equal_to_capacity_accepted",
                        15,
                        {{reg_a, "1000"}, {reg_m, "10000"}},
                        "x",
                        {{reg_a, "10000000.000000000000000"}, {reg_r, "10000000"}},
                        0,
                        false},
        InstructionCase{"negative_product_never_refused",
                        15,
                        {{reg_a, "-10000"}, {reg_m, "10000"}},
                        "x",
                        {{reg_a, "%"}, {reg_r, "-100000000"}}},
        // Display forms the general multiplication would rewrite in canonical form.
        InstructionCase{"refused_product_leaves_a_and_m_texts_alone",
                        2,
                        {{reg_a, "10000000001.00"}, {reg_m, " 12345678901"}, {reg_r, "9"}},
                        "x",
                        {{reg_a, "10000000001.00"}, {reg_m, " 12345678901"}, {reg_r, "9"}},
                        2,
                        true},
        InstructionCase{"refused_power_of_ten_product_leaves_a_alone",
                        2,
                        {{reg_a, "10000000001.00"}, {reg_m, " 10000000000"}},
                        "x",
                        {{reg_a, "10000000001.00"}, {reg_m, " 10000000000"}},
                        2,
                        true},
        InstructionCase{"keyed_zero_second_factor_gives_zero",
                        2,
                        {{reg_a, "-5.00"}},
                        "0x",
                        {{reg_a, "0.00"}, {reg_r, "0"}, {reg_m, " 0"}}},
        InstructionCase{"square_root_and_scaled_remainder",
                        2,
                        {},
                        "2√",
                        {{reg_a, "1.41"}, {reg_r, "11.9"}},
                        0,
                        false,
                        {b24 + "√", std::string(20, ' ') + "1.41  A♦"}},
        InstructionCase{
            "square_root_exact", 2, {}, "16√", {{reg_a, "4.00"}, {reg_m, "8"}, {reg_r, "0"}}},
        InstructionCase{"square_root_of_negative_refused",
                        2,
                        {{reg_m, "-4"}},
                        "√",
                        {{reg_m, "-4"}, {reg_a, "0"}},
                        3,
                        true}),
    CaseName());

// "%" is what A receives for a result too wide for the layout: no number, and an operand of
// nothing. An instruction that would compute with it is refused as an operand is (code 1),
// instead of leaving texts such as "%00.000000" in A and R.
INSTANTIATE_TEST_SUITE_P(
    OverflowMarker, Instructions,
    ::testing::Values(InstructionCase{"times_m_refused",
                                      6,
                                      {{reg_a, "%"}, {reg_m, " 100"}},
                                      "x",
                                      {{reg_a, "%"}, {reg_m, " 100"}, {reg_r, "0"}},
                                      1,
                                      true,
                                      {""}},
                      InstructionCase{"plus_m_refused",
                                      6,
                                      {{reg_a, "%"}, {reg_m, " 100"}},
                                      "+",
                                      {{reg_a, "%"}, {reg_r, "0"}},
                                      1,
                                      true,
                                      {""}},
                      InstructionCase{"minus_m_refused",
                                      2,
                                      {{reg_a, "%"}, {reg_m, " 1"}},
                                      "-",
                                      {{reg_a, "%"}, {reg_r, "0"}},
                                      1,
                                      true,
                                      {""}},
                      InstructionCase{"divided_by_m_refused",
                                      2,
                                      {{reg_a, "%"}, {reg_m, " 3"}},
                                      "÷",
                                      {{reg_a, "%"}, {reg_r, "0"}},
                                      1,
                                      true,
                                      {""}},
                      InstructionCase{"in_m_refused",
                                      2,
                                      {{reg_a, "2"}, {reg_m, "%"}},
                                      "x",
                                      {{reg_a, "2"}, {reg_r, "0"}},
                                      1,
                                      true,
                                      {""}},
                      InstructionCase{"root_of_it_refused",
                                      2,
                                      {{reg_m, "%"}},
                                      "√",
                                      {{reg_a, "0"}, {reg_m, "%"}, {reg_r, "0"}},
                                      1,
                                      true,
                                      {""}},
                      InstructionCase{"loaded_into_m_by_letter_refused",
                                      2,
                                      {{reg_a, "2"}, {reg_b, "%"}},
                                      "B+",
                                      {{reg_a, "2"}, {reg_m, "%"}, {reg_r, "0"}},
                                      1,
                                      true,
                                      {""}},
                      InstructionCase{"in_a_left_by_square_root",
                                      2,
                                      {{reg_a, "%"}, {reg_m, " 4"}},
                                      "√",
                                      {{reg_a, "2.00"}, {reg_m, "4"}}}),
    CaseName());

// The two halves of a register limit each other. B takes a number of 20 digits while its split
// half is zero and refuses it with code 1 once that half holds 1; in turn, 14 digits in B keep
// even a 5 out of the split half. The exchanges are not all plain swaps: "A↨" drops the sign of A,
// "R↨" copies R and leaves it as it was, and "/↨" puts the fraction of A into M without its sign,
// -3.25 giving ".25". A number copied to A or M loses its trailing zeros, but " 0.50" keeps its
// leading blank.
INSTANTIATE_TEST_SUITE_P(
    Transfers, Instructions,
    ::testing::Values(
        InstructionCase{"to_a_alone_copies_m_in_display_form",
                        2,
                        {{reg_m, " 0.50"}},
                        "↓",
                        {{reg_a, " 0.5"}},
                        0,
                        false,
                        {std::string(20, ' ') + "0.50   ↓"}},
        InstructionCase{"to_a_from_register",
                        2,
                        {{reg_b, "7"}},
                        "B↓",
                        {{reg_a, "7"}},
                        0,
                        false,
                        {std::string(26, ' ') + "B↓"}},
        InstructionCase{
            "to_a_slash_lights_without_code", 2, {{reg_a, "1"}}, "/↓", {{reg_a, "1"}}, 0, true},
        InstructionCase{"from_m_stores_and_prints",
                        2,
                        {},
                        "5B↑",
                        {{reg_b, " 5"}},
                        0,
                        false,
                        {std::string(20, ' ') + "5.00  B↑"}},
        InstructionCase{"from_m_split_written_lower_case",
                        2,
                        {},
                        "5B/↑",
                        {{reg_b_split, " 5"}},
                        0,
                        false,
                        {std::string(20, ' ') + "5.00  b↑"}},
        InstructionCase{"from_m_split_refused_for_long_whole",
                        2,
                        {{reg_b, "12345678901234"}, {reg_m, "5"}},
                        "B/↑",
                        {{reg_b_split, "0"}},
                        1,
                        true},
        InstructionCase{"from_m_long_value_with_zero_split",
                        2,
                        {{reg_m, "12345678901234567890"}},
                        "B↑",
                        {{reg_b, "12345678901234567890"}}},
        InstructionCase{"from_m_long_value_refused_with_split_set",
                        2,
                        {{reg_m, "12345678901234567890"}, {reg_b_split, "1"}},
                        "B↑",
                        {{reg_b, "0"}},
                        1,
                        true},
        InstructionCase{"from_m_slash_first_refused", 2, {{reg_m, "5"}}, "/↑", {}, 1, true},
        InstructionCase{"from_m_alone_stores_nothing", 2, {{reg_m, "5"}}, "↑", {}, 0, false, {""}},
        InstructionCase{"exchange_alone_swaps_a_and_m",
                        2,
                        {{reg_a, "3.50"}, {reg_m, " 5"}},
                        "↨",
                        {{reg_a, " 5"}, {reg_m, "3.5"}},
                        0,
                        false,
                        {b24 + "M↨"}},
        InstructionCase{"exchange_a_makes_positive", 2, {{reg_a, "-4"}}, "A↨", {{reg_a, "4"}}},
        InstructionCase{"exchange_r_copies_r",
                        2,
                        {{reg_r, "7"}, {reg_a, "1"}},
                        "R↨",
                        {{reg_a, "7"}, {reg_r, "7"}}},
        InstructionCase{"exchange_split_half",
                        2,
                        {{reg_a, "2"}, {reg_c_split, "9"}},
                        "C/↨",
                        {{reg_a, "9"}, {reg_c_split, "2"}}},
        InstructionCase{"exchange_split_refused_for_long_a",
                        2,
                        {{reg_a, "12345678901234"}, {reg_c_split, "9"}},
                        "C/↨",
                        {{reg_c_split, "9"}},
                        1,
                        true},
        InstructionCase{"fraction_of_a_into_m",
                        2,
                        {{reg_a, "-3.25"}},
                        "/↨",
                        {{reg_m, ".25"}, {reg_a, "-3.25"}},
                        0,
                        false,
                        {b24 + " ↨", "0.25"}},
        InstructionCase{"rs_exchanges_r_with_d",
                        2,
                        {{reg_r, "1"}, {reg_d, "2"}},
                        "RS",
                        {{reg_r, "2"}, {reg_d, "1"}},
                        0,
                        false,
                        {b24 + "RS"}}),
    CaseName());

// Numbers are printed at the setting, except R, which is printed in full: 123.456 keeps its three
// decimals at setting 2. The number has 24 positions of the row, since "  M♦" takes the last four
// of 28; 123456789 with 15 decimals needs 9 + 1 + 15 = 25, so "%" is printed instead. Clearing
// prints the value the register had before it became 0. A refused "*" still leaves its row on the
// tape, and L then takes away both code and light.
INSTANTIATE_TEST_SUITE_P(
    PrintAndClear, Instructions,
    ::testing::Values(InstructionCase{"print_m_by_default",
                                      2,
                                      {{reg_m, " 12.5"}},
                                      "♦",
                                      {},
                                      0,
                                      false,
                                      {std::string(19, ' ') + "12.50  M♦"}},
                      InstructionCase{"print_r_in_full_left_aligned",
                                      2,
                                      {{reg_r, "123.456"}},
                                      "R♦",
                                      {},
                                      0,
                                      false,
                                      {"123.456  R♦"}},
                      InstructionCase{"print_blank_line_keeps_slash",
                                      2,
                                      {},
                                      "/♦",
                                      {},
                                      0,
                                      false,
                                      {std::string(26, ' ') + "/♦"}},
                      InstructionCase{"print_split_half",
                                      2,
                                      {{reg_b_split, "3"}},
                                      "B/♦",
                                      {},
                                      0,
                                      false,
                                      {std::string(20, ' ') + "3.00  b♦"}},
                      InstructionCase{"print_too_wide_shows_percent",
                                      15,
                                      {{reg_m, "123456789"}},
                                      "♦",
                                      {},
                                      0,
                                      false,
                                      {"%  M♦"}},
                      InstructionCase{"clear_register_prints_old_value",
                                      2,
                                      {{reg_b, "12.5"}},
                                      "B*",
                                      {{reg_b, "0"}},
                                      0,
                                      false,
                                      {std::string(19, ' ') + "12.50  B*"}},
                      InstructionCase{"clear_r_kept_for_short_program",
                                      2,
                                      {{reg_r, "5"}},
                                      "R*",
                                      {{reg_r, "5"}},
                                      0,
                                      false,
                                      {b24 + "  R*"}},
                      InstructionCase{
                          "clear_without_letter_refused", 2, {}, "*", {}, 1, true, {b24 + "   *"}},
                      InstructionCase{"clear_key_resets_m_and_error",
                                      2,
                                      {{reg_m, "5"}},
                                      "*L",
                                      {{reg_m, "0"}},
                                      0,
                                      false,
                                      {"0"}}),
    CaseName());

// Most cases come in pairs on both sides of the limit, 96 and 97, so a limit moved by one step
// fails here. Above it an instruction on D is passed over silently, with no code and no light, and
// the tape still shows "9.00  D↑" although D keeps its 4. R goes the other way: "R*" clears it at
// 97 but leaves it alone for a short program. At 49 F is printed as a blank, with its content
// untouched.
INSTANTIATE_TEST_SUITE_P(
    LongProgramRegisters, Instructions,
    ::testing::Values(
        InstructionCase{"d_store_skipped_at_97",
                        2,
                        {{reg_d, "4"}},
                        "9D↑",
                        {{reg_d, "4"}},
                        0,
                        false,
                        {std::string(20, ' ') + "9.00  D↑"},
                        97},
        InstructionCase{
            "d_store_works_at_96", 2, {{reg_d, "4"}}, "9D↑", {{reg_d, " 9"}}, 0, false, {}, 96},
        InstructionCase{"d_copy_skipped_at_97",
                        2,
                        {{reg_d, "4"}, {reg_a, "1"}},
                        "D↓",
                        {{reg_a, "1"}},
                        0,
                        false,
                        {},
                        97},
        InstructionCase{"d_copy_works_at_96",
                        2,
                        {{reg_d, "4"}, {reg_a, "1"}},
                        "D↓",
                        {{reg_a, "4"}},
                        0,
                        false,
                        {},
                        96},
        InstructionCase{"rs_exchanges_at_96",
                        2,
                        {{reg_r, "1"}, {reg_d, "2"}},
                        "RS",
                        {{reg_r, "2"}, {reg_d, "1"}},
                        0,
                        false,
                        {},
                        96},
        InstructionCase{"rs_skipped_at_97",
                        2,
                        {{reg_r, "1"}, {reg_d, "2"}},
                        "RS",
                        {{reg_r, "1"}, {reg_d, "2"}},
                        0,
                        false,
                        {},
                        97},
        InstructionCase{
            "clear_r_for_long_program", 2, {{reg_r, "5"}}, "R*", {{reg_r, "0"}}, 0, false, {}, 97},
        InstructionCase{"f_print_blank_when_occupied",
                        2,
                        {{reg_f, "5"}},
                        "F♦",
                        {{reg_f, "5"}},
                        0,
                        false,
                        {b24 + "  F♦"},
                        49}),
    CaseName());

TEST_P(Instructions, Effect) {
    const InstructionCase& c = GetParam();
    set_setting(c.setting);
    // Set directly, so a case about a long program does not have to key in 97 steps.
    m.highest_step = c.highest_step;
    // Registers hold code page 437 text while the tables are in UTF-8. Keying the values instead
    // would add rows to the tape and a leading blank to the numbers.
    for (const auto& [r, text] : c.given) m.reg[r] = utf8_to_cp437(text);
    // Taken after the preparation and before the first key, so that whatever differs later comes
    // from the keys of the case.
    std::string print_before = print_file();
    // A refusal in the middle does not end the sequence: in "*L" the second key clears the error
    // of the first, and the checks below see only the final state.
    press(c.keys);
    for (const auto& [r, text] : c.expected)
        EXPECT_EQ(reg(r), text) << "register " << register_names[r];
    EXPECT_EQ(m.error_code, c.error_code);
    EXPECT_EQ(error_light(), c.error_light);
    // Refusals with code 2 or 3 must add nothing to the print file. Code 1 is left out because a
    // "*" without a letter is refused with it and still prints its row. The cases with code 2 or 3
    // plant their operands and press a single key; digits or another instruction before it could
    // write lines of their own and break the comparison.
    if (c.error_light && c.error_code > 1) {
        EXPECT_EQ(print_file(), print_before);
    }
    std::vector<std::string> expected;
    for (const auto& r : c.rows) expected.push_back(tape(r));
    // The number of rows read back is the number the case lists, so a case without rows compares
    // two empty lists and passes.
    EXPECT_EQ(last_tape_rows(static_cast<int>(expected.size())), expected);
    // Holds after refusals too: a letter or slash left behind from "B/↑" would become part of the
    // next instruction.
    EXPECT_EQ(m.instruction_buffer, "");
}

using InstructionSequences = CoreTest;

// An error that stands does not block the instructions after it; it only suppresses their printed
// lines. The test keys the same store twice, with the error standing and after L, and compares the
// tape.
TEST_F(InstructionSequences, UnclearedErrorKeepsStoresOffTheTape) {
    press("*");  // refused: error code 1
    press("5B↑");
    // The store itself is done although the code is still 1.
    EXPECT_EQ(reg(reg_b), " 5");
    EXPECT_EQ(tape_row(14), tape(" 5"));  // the red entry line is still the last
    // L sets M to 0, prints that 0 and ends the error, so the same store now gets its line.
    press("L5B↑");
    // From the oldest: the 0 printed by L, the entry of the 5, and the line of the store that was
    // missing the first time.
    EXPECT_EQ(
        last_tape_rows(3),
        (std::vector<std::string>{tape("0"), tape(" 5"), tape(std::string(20, ' ') + "5.00  B↑")}));
}

// The digits of an entry show on the tape in red as they are keyed, but only the black line of the
// finished instruction belongs in the print file.
TEST_F(InstructionSequences, BlackLinesGoToThePrintFileAsShown) {
    press("12.5B/↑");
    // The whole file is compared, so an entry line for 12.5 ahead of this one would fail the test.
    // The small b marks the split half of B.
    EXPECT_EQ(print_file(), crlf({tape(std::string(19, ' ') + "12.50  b↑")}));
}

// The order matters: the refused division comes first, while the timer is still at zero, so that
// the increase seen afterwards can only come from the transfer.
TEST_F(InstructionSequences, TimeIsAddedExceptForRefusedArithmetic) {
    // A zero in M makes the division below one that is refused with code 3.
    m.reg[reg_m] = "0";
    press("÷");
    // An exact comparison is right for this floating-point value, because a refused division must
    // add nothing at all, not merely very little.
    EXPECT_EQ(m.run_timer, 0.0);
    press("B↑");  // a transfer adds its time even when nothing is stored
    // The error of the division has not been cleared here, so a standing error does not stop the
    // time from being counted. The amount is left open; only the increase is required.
    EXPECT_GT(m.run_timer, 0.0);
}

}  // namespace
}  // namespace lumo::testing
