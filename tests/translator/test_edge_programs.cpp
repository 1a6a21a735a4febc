// Programs at the edges of what a translation carries, each recorded and run in the
// calculator (lumokeys) and, translated by lumobas, run in bwbasic: the printed lines agree
// byte for byte, blanks included, and a program that the calculator stops with an error
// stops in BASIC with the same code. The calculator is the reference here.
#include <gtest/gtest.h>

#include "tests/support/sample_runs.hpp"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using namespace lumo::test;

struct EdgeProgram {
    const char* what;
    int setting;
    Lines steps;    // UTF-8
    Lines numbers;  // keyed at the stop steps, "-" in front for a negative one
};

// Runs both and compares what they print and how they end.
void expect_same_run(const EdgeProgram& p) {
    SCOPED_TRACE(p.what);
    std::string numbers;
    for (const std::string& n : p.numbers) numbers += n + "\n";
    const CalculatorRun calc = run_in_calculator(key_script(p.steps, p.numbers), p.setting);
    ASSERT_EQ(recorded_steps(calc.state), p.steps) << "the script records another program";
    const std::string out = run_in_bwbasic(translate(p.steps, p.setting), numbers);
    EXPECT_EQ(basic_prints(out), calculator_prints(calc.print_file));
    const std::string code = state_field(calc.state, "error_code");
    EXPECT_EQ(basic_error(out), code == "0" ? "" : "Errore " + code);
}

bool tools_missing() {
    return !fs::exists(lumobas) || !fs::exists(lumokeys) || !fs::exists(bwbasic);
}

const Lines divide = {"AV", "S", "↓", "S", "÷", "A♦", "R♦", "V"};
const Lines multiply = {"AV", "S", "↓", "S", "x", "A♦", "R♦", "V"};
const Lines add = {"AV", "S", "↓", "S", "+", "A♦", "R♦", "V"};
const Lines subtract = {"AV", "S", "↓", "S", "-", "A♦", "R♦", "V"};
const Lines root = {"AV", "S", "√", "A♦", "R♦", "M♦", "V"};

// Results of 11 digits and more, cut (never rounded) to the setting; R in full, also where
// the machine's quotient of 30 digits leaves its mark in the last digits of R.
const EdgeProgram many_digits[] = {
    {"a quotient of 12 digits at setting 2", 2, divide, {"20000000000", "3"}},
    {"a quotient of 22 digits", 0, divide, {"1234567890123456789012", "7"}},
    {"a divisor of 12 digits", 4, divide, {"98765432109876.5", "123456789012"}},
    {"two thirds at setting 11", 11, divide, {"2", "3"}},
    {"two thirds at setting 12", 12, divide, {"2", "3"}},
    {"22 sevenths at setting 13", 13, divide, {"22", "7"}},
    {"ten thirds at setting 14", 14, divide, {"10", "3"}},
    {"one seventh at setting 15", 15, divide, {"1", "7"}},
    {"two thirds at setting 15", 15, divide, {"2", "3"}},
    {"a quotient just below a whole number", 15, divide, {"0.999999999999999", "1"}},
    {"a product of 18 digits cut to 15", 15, multiply, {"0.123456789", "0.987654321"}},
    {"a product that is a whole hundredth", 2, multiply, {"0.29", "100"}},
    {"a product of 28 digits in R", 2, multiply, {"12345678901234", "98765432109876"}},
    {"a sum that a double misses", 15, add, {"0.1", "0.2"}},
    {"a difference of near numbers", 15, subtract, {"1234567.01", "1234567"}},
    {"a difference of 15 digits", 14, subtract, {"1", "0.00000000000001"}},
    {"a sum of 22-digit numbers", 0, add, {"1234567890123456789012", "1"}},
    {"the root of a half at setting 15", 15, root, {"0.5"}},
    {"the root of two at setting 15", 15, root, {"2"}},
    {"the root of a 15-digit square", 0, root, {"999999999999999"}},
    {"the root of a square at setting 11", 11, root, {"1.44"}},
};

TEST(EdgePrograms, ResultsOfManyDigits) {
    if (tools_missing()) GTEST_SKIP() << "lumobas, lumokeys or bwbasic is missing";
    for (const EdgeProgram& p : many_digits) expect_same_run(p);
}

// R after a division: the machine holds a remainder below 1 with a blank in front, also
// when it rounds to 1 from a quotient that does not end.
const EdgeProgram remainders[] = {
    {"ten thirds", 2, divide, {"10", "3"}},
    {"one third at setting 0", 0, divide, {"1", "3"}},
    {"seven thirds at setting 0", 0, divide, {"7", "3"}},
    {"13 quarters at setting 0: the quotient ends", 0, divide, {"13", "4"}},
    {"a negative dividend", 2, divide, {"-10", "3"}},
    {"a negative divisor", 2, divide, {"10", "-3"}},
    {"one eighth", 2, divide, {"1", "8"}},
    {"no remainder", 2, divide, {"5", "4"}},
    {"a remainder of 1 from a half", 0, divide, {"7", "2"}},
    {"a tiny divisor", 2, divide, {"1", "0.00000000000003"}},
    {"a remainder above 1", 0, divide, {"100", "7"}},
    {"R kept through RS into D",
     2,
     {"AV", "S", "↓", "S", "÷", "RS", "D♦", "RS", "R♦", "V"},
     {"1", "3"}},
};

TEST(EdgePrograms, RemaindersPrintedFromR) {
    if (tools_missing()) GTEST_SKIP() << "lumobas, lumokeys or bwbasic is missing";
    for (const EdgeProgram& p : remainders) expect_same_run(p);
}

// A keyed positive number is held with a blank in front, which the 13 characters of a split
// half count.
const Lines into_half = {"AV", "S", "B/↑", "B/♦", "V"};
const EdgeProgram halves[] = {
    {"12 digits and the blank fit", 2, into_half, {"123456789012"}},
    {"13 digits and the blank do not", 2, into_half, {"1234567890123"}},
    {"13 digits with a minus sign fit", 2, into_half, {"-123456789012"}},
    {"a trailing zero counts", 2, into_half, {"1234567890.10"}},
    {"a leading zero counts and prints", 2, into_half, {"0012345678901"}},
    {"beside a whole register of 13 digits",
     2,
     {"AV", "S", "B↑", "S", "B/↑", "B/♦", "V"},
     {"1234567890123", "1"}},
    {"into the whole register beside a split half in use",
     2,
     {"AV", "S", "C/↑", "S", "C↑", "C♦", "V"},
     {"1", "1234567890123"}},
    {"into the whole register beside a split half at zero",
     2,
     {"AV", "S", "C↑", "C♦", "V"},
     {"1234567890123"}},
    {"a result exchanged into a split half",
     2,
     {"AV", "S", "↓", "S", "x", "B/↨", "B/♦", "V"},
     {"1234567", "1000"}},
    {"a keyed number moved to A keeps its blank",
     2,
     {"AV", "S", "↓", "B/↨", "B/♦", "V"},
     {"1234567890123"}},
    {"twice a root is long", 2, {"AV", "S", "√", "B/↑", "B/♦", "V"}, {"2"}},
    {"twice an exact root is short", 2, {"AV", "S", "√", "B/↑", "B/♦", "V"}, {"2.25"}},
    {"a keyed number in A that fits", 2, {"AV", "S", "↓", "B/↨", "B/♦", "V"}, {"123456789012"}},
};

TEST(EdgePrograms, KeyedNumbersIntoSplitHalves) {
    if (tools_missing()) GTEST_SKIP() << "lumobas, lumokeys or bwbasic is missing";
    for (const EdgeProgram& p : halves) expect_same_run(p);
}

// What the machine's texts keep beyond the value: the leading zeros of a keyed number, the
// blank of a keyed number in A that a product by a power of ten shifts with its digits, the
// minus of a zero product, which the root refuses.
const EdgeProgram texts[] = {
    {"leading zeros keyed and printed", 2, {"AV", "S", "M♦", "B↑", "B♦", "V"}, {"007.5"}},
    {"a keyed number times minus one",
     2,
     {"AV", "S", "↓", "A/↑", "E↓", "x", "A♦", "R♦", "V"},
     {"5"}},
    {"a keyed number times ten",
     2,
     {"AV", "S", "↓", "A/↑", "RS", "D↓", "x", "A♦", "R♦", "V"},
     {"25"}},
    {"the root of a zero product with a minus", 2, {"AV", "S", "x", "R♦", "R√", "V"}, {"-3"}},
    {"a conditional jump leaves A canonical",
     2,
     {"AV", "S", "↓", "/W", "A/W", "A♦", "V"},
     {"007.50"}},
};

TEST(EdgePrograms, TheTextsTheMachineHolds) {
    if (tools_missing()) GTEST_SKIP() << "lumobas, lumokeys or bwbasic is missing";
    for (const EdgeProgram& p : texts) expect_same_run(p);
}

// A program of more than 60 steps: the registers it takes over print a blank number field
// and store nothing, the others work; above 96 steps R* clears R and RS exchanges nothing.
Lines long_program(std::size_t length, const Lines& body) {
    Lines steps = {"AV", "S"};
    steps.insert(steps.end(), body.begin(), body.end());
    while (steps.size() < length - 1) steps.push_back("A↓");
    steps.push_back("V");
    return steps;
}

TEST(EdgePrograms, LongPrograms) {
    if (tools_missing()) GTEST_SKIP() << "lumobas, lumokeys or bwbasic is missing";
    const Lines stores = {"F↑", "F/↑", "E↑", "E/↑", "D↑", "D/↑", "C↑",
                          "F♦", "F/♦", "E♦", "E/♦", "D♦", "D/♦", "C♦"};
    expect_same_run({"60 steps", 2, long_program(60, stores), {"7.5"}});
    expect_same_run({"73 steps", 2, long_program(73, stores), {"7.5"}});
    expect_same_run({"100 steps",
                     2,
                     long_program(100, {"↓", "S", "÷", "R♦", "RS", "R♦", "R*", "R♦", "D↑", "D♦"}),
                     {"10", "3"}});
}

// Where a sum stops fitting the layout of each setting: the first sum is the largest that
// fits, one more makes A "%", which prints as "%" in the layout and goes on; a sum with "%"
// is then refused with error 1, on the machine and in the translation alike. A negative sum
// stops fitting one unit earlier, since its minus sign takes a place.
EdgeProgram overflow_program(int setting, bool negative) {
    const std::string sign = negative ? "-" : "";
    const Lines after = {"M♦", "A↨", "M♦", "A↨", "+", "A♦", "V"};  // "%" moved, then refused
    if (setting == 0) {
        // 24 places: seven doublings of a keyed number of at most 22 digits reach them.
        Lines steps = {"AV", "S", "↓"};
        for (int i = 0; i < 7; ++i) steps.push_back("A+");
        for (const char* s : {"A♦", "S", "+", "A♦"}) steps.push_back(s);
        steps.insert(steps.end(), after.begin(), after.end());
        return {
            "doublings",
            0,
            steps,
            {sign + (negative ? "781249999999999999999" : "7812499999999999999999"), sign + "128"}};
    }
    const int places = 23 - setting - (negative ? 1 : 0);
    std::string start(static_cast<std::size_t>(places), '9');
    start.back() = '8';
    Lines steps = {"AV", "S", "↓", "S", "+", "A♦", "S", "+", "A♦"};
    steps.insert(steps.end(), after.begin(), after.end());
    return {"sums", setting, steps, {sign + start, sign + "1", sign + "1"}};
}

TEST(EdgePrograms, OverflowAtEverySetting) {
    if (tools_missing()) GTEST_SKIP() << "lumobas, lumokeys or bwbasic is missing";
    for (int d = 0; d <= 15; ++d) {
        for (bool negative : {false, true}) {
            SCOPED_TRACE("setting " + std::to_string(d) + (negative ? ", negative" : ""));
            const EdgeProgram p = overflow_program(d, negative);
            std::string numbers;
            for (const std::string& n : p.numbers) numbers += n + "\n";
            const CalculatorRun calc = run_in_calculator(key_script(p.steps, p.numbers), d);
            ASSERT_EQ(state_field(calc.state, "A"), "\"%\"") << "the second sum fits";
            ASSERT_EQ(state_field(calc.state, "error_code"), "1");
            const Lines printed = calculator_prints(calc.print_file);
            ASSERT_EQ(printed.size(), 4u);
            const std::string out = run_in_bwbasic(translate(p.steps, d), numbers);
            EXPECT_EQ(basic_prints(out), printed);
            EXPECT_EQ(basic_error(out), "Errore 1");
        }
    }
}

// What "%" in A does next, as the machine does it: a quotient or a root too wide leaves A
// "%" and R the remainder of nothing taken away; "%" counts as a number in use beside a whole
// register; a conditional jump does not take it for above zero.
const EdgeProgram with_overflow[] = {
    {"a quotient too wide",
     3,
     {"AV", "S", "↓", "S", "÷", "A♦", "R♦", "V"},
     {"199999999999999999996", "0.734"}},
    {"a root too wide", 15, {"AV", "S", "√", "A♦", "R♦", "M♦", "V"}, {"1000000000000000000"}},
    {"%"
     " in the split half beside a long number",
     2,
     {"AV", "S", "↓", "A+", "B/↨", "S", "B↑", "B♦", "V"},
     {"999999999999999999998", "12345678901234"}},
    {"a conditional jump on %",
     2,
     {"AV", "S", "↓", "A+", "/W", "A♦", "A/W", "A♦", "R♦", "V"},
     {"999999999999999999998"}},
};

TEST(EdgePrograms, WhatOverflowLeaves) {
    if (tools_missing()) GTEST_SKIP() << "lumobas, lumokeys or bwbasic is missing";
    for (const EdgeProgram& p : with_overflow) expect_same_run(p);
}

}  // namespace
}  // namespace lumo
