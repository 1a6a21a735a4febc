// Recording steps, taking them back, and the two listings.
#include "core_fixture.hpp"

namespace lumo::testing {
namespace {

using Recording = CoreTest;

// A step is a whole instruction, not a key: the three characters B, / and ↑ fill step 2 alone, so
// five characters make three steps.
TEST_F(Recording, KeyedInstructionsBecomeSteps) {
    press("r+B/↑Vr");
    EXPECT_EQ(step(1), "+");
    EXPECT_EQ(step(2), "B/↑");
    EXPECT_EQ(step(3), "V");
    EXPECT_EQ(m.highest_step, 3);
    // The tape has no slash: an instruction with one shows its letter in lower case, so B/↑ prints
    // as b↑.
    EXPECT_EQ(last_tape_rows(3),
              (std::vector<std::string>{tape("001   + "), tape("002  b↑ "), tape("003   V ")}));
    EXPECT_EQ(reg(reg_a), "0");  // stored, not executed
    EXPECT_FALSE(m.running);     // "V" was stored, the run flag untouched
}

TEST_F(Recording, EveryKeyKindIsStoredAsTheBufferHeldIt) {
    // The keys split into ♦, R♦, A/↑, RS, S, C/V and BW. A ♦ without a letter is stored as M♦, and
    // the last expected text is empty because L removed BW from step 7.
    press("r♦R♦A/↑RSSC/VBWL");  // L takes back the last step (BW)
    std::vector<std::string> expected = {"M♦", "R♦", "A/↑", "RS", "S", "C/V", ""};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(step(static_cast<int>(i) + 1), expected[i]) << "step " << i + 1;
}

TEST_F(Recording, NumberKeysAreIgnored) {
    // The digits neither fill a step nor move the pointer, so "+" still lands in step 1.
    press("r12+");
    EXPECT_EQ(step(1), "+");
    EXPECT_EQ(step(2), "");
}

TEST_F(Recording, SecondHalfStartsAtStep73) {
    press("prS");
    EXPECT_EQ(step(73), "S");
    EXPECT_EQ(step(1), "");
}

TEST_F(Recording, The121stStepIsRefused) {
    press("r");
    // Filling all 120 steps must not light the error by itself; only the next instruction does.
    for (int i = 0; i < 120; ++i) press("+");
    EXPECT_FALSE(error_light());
    press("-");
    EXPECT_TRUE(error_light());
    EXPECT_EQ(m.record_switch, "OFF");
    // The pointer is left one past the last step, and step 120 keeps its "+".
    EXPECT_EQ(m.step_pointer, 121);
    EXPECT_EQ(step(120), "+");
    // The status line is not refreshed: it still shows the switch ON.
    EXPECT_EQ(pf.char_at(14, 39), 'O');
    EXPECT_EQ(pf.char_at(14, 40), 'N');
    // The blank tells ON from OFF, whose third letter would stand in this column.
    EXPECT_EQ(pf.char_at(14, 41), ' ');
}

TEST_F(Recording, TakeBackEmptiesTheStepAndTheNextReplacesIt) {
    press("r+++++");
    ASSERT_EQ(m.step_pointer, 5);
    press("L");
    EXPECT_EQ(step(5), "");
    EXPECT_EQ(tape_row(14), tape("005     "));
    press("x");
    // Taking back also moves the pointer back by one, so the next instruction goes into step 5
    // again and not into step 6.
    EXPECT_EQ(step(5), "x");
    EXPECT_EQ(m.step_pointer, 5);
}

TEST_F(Recording, TakeBackAtZeroStaysAtZero) {
    press("rL");
    // Below zero the next recorded instruction would miss step 1, since recording moves the
    // pointer forward before it stores.
    EXPECT_EQ(m.step_pointer, 0);
    press("+");
    EXPECT_EQ(step(1), "+");
}

using Listings = CoreTest;

TEST_F(Listings, ProgramListingStopsAfterEachStop) {
    // The "S" in step 2 ends the first listing after two lines; the next ♦ goes on from step 3.
    program({"+", "S", "V"});
    m.step_pointer = 1;
    press("p♦");
    EXPECT_EQ(last_tape_rows(2), (std::vector<std::string>{tape("001   +"), tape("002   S")}));
    press("♦");
    EXPECT_EQ(tape_row(14), tape("003   V"));
    // Comparing 14 rows and not just the last one also catches an empty line fed onto the tape.
    auto before = last_tape_rows(14);
    press("♦");  // at the first empty step: nothing more
    EXPECT_EQ(last_tape_rows(14), before);
}

TEST_F(Listings, ConstantListingWritesMAsDigitSteps) {
    struct Case {
        std::string m;
        std::vector<std::string> rows;
    };
    // Digits are listed from last to first. For 21.4, 4 gives R+, 1 gives R/↓ because the slash
    // marks the units digit, and the leading 2 gives D↑. A negative number has E in place of D, so
    // -5, a single units digit, becomes E/- and shows as " e-".
    const Case cases[] = {
        {" 21.4", {"R+", " r↓", "D↑"}},  // R/↓ shows as " r↓" on the tape
        {"-5", {" e-"}},
        {" 305", {" r-", "RS", "D↨"}},
        {" 0.25", {"R-", "R↑", " dS"}},
        {".25", {"R-", "R↑"}},  // no "D" step: the text begins with its point (after /↨)
    };
    for (const auto& c : cases) {
        m.reg[reg_m] = utf8_to_cp437(c.m);
        m.program_switch = "ON";
        press("A↑");
        std::vector<std::string> expected;
        for (const auto& r : c.rows) expected.push_back(tape(r));
        EXPECT_EQ(last_tape_rows(static_cast<int>(expected.size())), expected) << c.m;
    }
}

TEST(DigitSymbols, TableBothWays) {
    // The index is the digit, so 0 is "S" and 9 is "*". Both functions work on CP437 text, hence
    // the conversions around them.
    const char* symbols[] = {"S", "↓", "↑", "↨", "+", "-", "x", "÷", "♦", "*"};
    for (int d = 0; d < 10; ++d) {
        std::string digit(1, static_cast<char>('0' + d));
        EXPECT_EQ(cp437_to_utf8(digit_symbol(digit)), symbols[d]);
        EXPECT_EQ(symbol_digit(utf8_to_cp437(symbols[d])), digit);
    }
    // Anything but exactly one digit, or one of the ten symbols, gives an empty text.
    EXPECT_EQ(digit_symbol("."), "");
    EXPECT_EQ(digit_symbol("12"), "");
    EXPECT_EQ(symbol_digit("V"), "");
}

}  // namespace
}  // namespace lumo::testing
