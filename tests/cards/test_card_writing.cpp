// What write_card puts on a card and what it changes in the machine.
#include <functional>

#include "card_fixture.hpp"
#include "cards/cards.hpp"

namespace lumo::testing {
namespace {

using lumo::testing::PrintTo;

// Pins down the exact bytes write_card produces and the machine state it leaves, for full cards
// (program switch OFF) and half cards (ON). A case's setup fills the machine, LinesAndState writes
// card 7, and the file and three state fields are compared with the case's values. A full card
// holds the steps up to the first empty one, a marker line "#0" or "#1", then six registers; a
// half card holds steps 72 to 120 and nothing else. The last two tests cover file names and
// overwriting.
struct WriteCase {
    const char* name;
    std::string program_switch;
    std::function<void(CardTest&)> setup;
    std::vector<std::string> lines;  // the card, line by line
    int highest_step;
    bool long_program;
    int step_pointer;
};

std::vector<std::string> with_registers(std::vector<std::string> lines,
                                        const std::vector<std::string>& regs) {
    lines.insert(lines.end(), regs.begin(), regs.end());
    return lines;
}
// The register lines of a full card when a setup leaves the registers at their starting values.
const std::vector<std::string> zeros = {"0", "0", "0", "0", "0", "0"};

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::string> empties(int n) {
    return std::vector<std::string>(static_cast<std::size_t>(n));
}

class CardWriting : public CardTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(CardWriting, LinesAndState) {
    const WriteCase& c = GetParam();
    set_switches("ON", c.program_switch);
    // Neither value is the expected result of a case below, so both fields must be set by
    // write_card itself to pass.
    m.step_pointer = 33;
    m.highest_step = 7;
    c.setup(*this);
    // Copied after setup, so the comparisons below show that writing leaves steps and registers
    // untouched, blanks included.
    auto before = m;
    write_card(m, 7);
    EXPECT_EQ(file_bytes("schede/lumocard.007"), crlf(c.lines));
    EXPECT_EQ(m.highest_step, c.highest_step);
    EXPECT_EQ(m.long_program, c.long_program);
    EXPECT_EQ(m.step_pointer, c.step_pointer);
    EXPECT_EQ(m.steps, before.steps);
    EXPECT_EQ(m.reg, before.reg);
    EXPECT_EQ(m.record_switch, "ON");
}

// The marker turns from "#0" to "#1" between 48 and 49 steps, and long_program follows it; both
// sides of that limit have a case, as does a full memory of 120 with no empty step to end it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CardWriting,
    ::testing::Values(
        WriteCase{"TwoSteps", "OFF",
                  [](CardTest& fx) {
                      fx.put_steps(1, {"+", "S"});
                  },
                  with_registers({"+", "S", "#0"}, zeros), 2, false, 1},
        WriteCase{"FortyEightStepsShort", "OFF",
                  [](CardTest& fx) { fx.put_steps(1, numbered_steps(48)); },
                  with_registers(concat(numbered_steps(48), {"#0"}), zeros), 48, false, 1},
        WriteCase{"FortyNineStepsLong", "OFF",
                  [](CardTest& fx) { fx.put_steps(1, numbered_steps(49)); },
                  with_registers(concat(numbered_steps(49), {"#1"}), zeros), 49, true, 1},
        WriteCase{"FullMemory", "OFF", [](CardTest& fx) { fx.put_steps(1, numbered_steps(120)); },
                  with_registers(concat(numbered_steps(120), {"#1"}), zeros), 120, true, 1},
        WriteCase{"StopsAtFirstGap", "OFF",
                  [](CardTest& fx) {
                      // Step 6 is empty, so steps 7 to 9 stay off the card and the highest step is
                      // 5.
                      fx.put_steps(1, {"1", "2", "3", "4", "5", "", "7", "8", "9"});
                  },
                  with_registers({"1", "2", "3", "4", "5", "#0"}, zeros), 5, false, 1},
        WriteCase{"EmptyStepOne", "OFF", [](CardTest& fx) { fx.put_steps(73, numbered_steps(8)); },
                  with_registers({"#0"}, zeros), 0, false, 1},
        WriteCase{"RegistersAsHeld",
                  "OFF",
                  [](CardTest& fx) {
                      // Registers go out character for character: the leading blank of " 5" and
                      // the trailing one of "error! " are kept, though reading a card drops
                      // leading blanks.
                      fx.put_steps(1, {"D\x18"});
                      fx.m.reg[reg_d_split] = " 5";
                      fx.m.reg[reg_d] = "-1.25";
                      fx.m.reg[reg_e_split] = ".5";
                      fx.m.reg[reg_e] = " 123456789012345678901";
                      fx.m.reg[reg_f_split] = "7";
                      fx.m.reg[reg_f] = "error! ";
                      fx.m.reg[reg_a] = "99";  // not on a card
                  },
                  {"D\x18", "#0", " 5", "-1.25", ".5", " 123456789012345678901", "7", "error! "},
                  1,
                  false,
                  1},
        // A half card keeps the marker it finds and always holds 49 lines.
        WriteCase{"HalfCardWithGaps", "ON",
                  [](CardTest& fx) {
                      // Step 1 is not on a half card. The lines are 4 + 44 empty + 1 = 49, yet the
                      // highest step is 73, the last before the gap at 74, not 120.
                      fx.m.long_program = true;
                      fx.put_steps(1, {"A+"});
                      fx.put_steps(72, {"A/\x18", "B", "", "S"});
                      fx.put_steps(120, {"Z"});
                  },
                  concat(concat({"A/\x18", "B", "", "S"}, empties(44)), {"Z"}), 73, true, 72},
        WriteCase{"HalfCardStepSeventyTwoEmpty", "ON",
                  [](CardTest& fx) {
                      // With step 72 itself empty the highest step becomes 71, one below the half
                      // card's start, although steps 73 and 74 are written.
                      fx.put_steps(73, {"A+", "S"});
                  },
                  concat(concat({"", "A+", "S"}, empties(45)), {""}), 71, false, 72},
        WriteCase{"HalfCardFull", "ON", [](CardTest& fx) { fx.put_steps(72, numbered_steps(49)); },
                  numbered_steps(49), 120, false, 72}),
    CaseName());

TEST_F(CardTest, CardNamesHaveThreeDigits) {
    const std::vector<std::pair<int, std::string>> names = {{0, "schede/lumocard.000"},
                                                            {7, "schede/lumocard.007"},
                                                            {120, "schede/lumocard.120"},
                                                            {999, "schede/lumocard.999"}};
    for (const auto& [n, name] : names) EXPECT_EQ(card_file_name(n), name) << n;
}

TEST_F(CardTest, WritingReplacesAnOldCardWhole) {
    // The old card is far longer than the new one's eight lines, so leftover text would show in
    // the comparison.
    put_file("schede/lumocard.003", crlf(numbered_steps(100)));
    set_switches("ON", "OFF");
    put_steps(1, {"+"});
    write_card(m, 3);
    EXPECT_EQ(file_bytes("schede/lumocard.003"), crlf(with_registers({"+", "#0"}, zeros)));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("schede"),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file stays behind";
}

}  // namespace
}  // namespace lumo::testing
