// Cards written and read back with both settings of the program switch, and the golden cards
// in tests/cards/golden/ (written byte for byte, and read back into the same program).
#include "card_fixture.hpp"
#include "cards/cards.hpp"

namespace lumo::testing {
namespace {

using lumo::testing::PrintTo;

// Three sample programs are written to cards and compared with the golden files, read back into a
// machine holding other contents, and read again from the golden files themselves. Writing and
// reading are thus also checked apart, since a mistake made the same way in both would pass a
// plain round trip. The first step of a program selects the program switch, the golden file and
// what is expected of the registers. A last test reads each kind of card into the other half.
constexpr std::array<RegisterIndex, 6> card_order = {reg_d_split, reg_d,       reg_e_split,
                                                     reg_e,       reg_f_split, reg_f};

struct Program {
    const char* name;
    int first;  // 1 for a full card, 72 for a half card
    std::vector<std::string> steps;
    std::vector<std::string> registers;  // D/ D E/ E F/ F
};

// With a times of 0 the result is empty. The loop program uses 4 times 15 steps, which makes 60.
std::vector<std::string> repeat(const std::vector<std::string>& v, int times) {
    std::vector<std::string> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), v.begin(), v.end());
    return out;
}

// Some values begin with a blank, which the written card must match byte for byte but which is
// gone after reading.
const Program squares{"squares",
                      1,
                      {"AV", "S", "A\x19", "x", "F+", "F\x18", "V"},
                      {" 0", "0", "0", "-1.5", " 12.25", " 3"}};
// At 60 steps this is a long program, and all six registers must still come back; a short marker
// after 60 steps would give back only four.
const Program loop{"loop",
                   1,
                   repeat({"A/\x18", "B5", "B/7", "C1", "AW", "B\xF6", "\xFB", "M\x04", "/\x04",
                           "RS", "C/W", "D\x17", "E/\x19", "Z", "S"},
                          4),
                   {" 1", ".5", "-2", "0", "0", "99999999999999999999"}};
// The list fills steps 72 to 120 exactly: four steps, empty ones up to the 48th, and "Z" as the
// 49th at step 120. The empty steps between must keep their places on the card.
std::vector<std::string> tail_steps() {
    std::vector<std::string> v = {"A\x18", "BY", "", "S"};
    v.resize(48);
    v.push_back("Z");
    return v;
}
const Program tail{"tail", 72, tail_steps(), {"0", "0", "0", "0", "0", "0"}};

// A value made of blanks alone, or an empty one, becomes the empty string.
std::string without_leading_blanks(const std::string& s) {
    auto p = s.find_first_not_of(' ');
    return p == std::string::npos ? "" : s.substr(p);
}

class RoundTrip : public CardTest, public ::testing::WithParamInterface<Program> {
  protected:
    void load(const Program& p) {
        put_steps(p.first, p.steps);
        for (std::size_t i = 0; i < 6; ++i) m.reg[card_order[i]] = p.registers[i];
    }
    const char* program_switch() const { return GetParam().first == 72 ? "ON" : "OFF"; }
    std::string golden() const {
        return std::string(LUMO_SOURCE_DIR) + "/tests/cards/golden/" + GetParam().name +
               (GetParam().first == 72 ? ".half" : ".full");
    }
};

TEST_P(RoundTrip, WritesTheGoldenCard) {
    set_switches("ON", program_switch());
    load(GetParam());
    write_card(m, 12);
    EXPECT_EQ(file_bytes("schede/lumocard.012"), file_bytes(golden()));
}

// Written, then read into a machine that holds something else.
TEST_P(RoundTrip, ComesBackAsWritten) {
    const Program& p = GetParam();
    set_switches("ON", program_switch());
    load(p);
    write_card(m, 12);
    // None of the three programs has a step "RS" in all places or a register holding 8, so
    // leftovers of the old contents can be recognised.
    for (int s = 1; s <= step_count; ++s) set_step(m, s, "RS");
    for (auto r : card_order) m.reg[r] = "8";
    set_switches("OFF", program_switch());
    ASSERT_TRUE(read_card(m, 12));
    int last = p.first - 1 + static_cast<int>(p.steps.size());
    EXPECT_EQ(steps(p.first, last), p.steps);
    EXPECT_EQ(steps(1, p.first - 1), std::vector<std::string>(p.first - 1, "RS"));
    EXPECT_EQ(steps(last + 1, 120), std::vector<std::string>(120 - last, ""));
    EXPECT_EQ(m.highest_step, last);
    EXPECT_EQ(m.step_pointer, p.first);
    for (std::size_t i = 0; i < 6; ++i) {
        // A half card brings no register values, so the 8 planted before must still be there.
        std::string expected = p.first == 72 ? "8" : without_leading_blanks(p.registers[i]);
        EXPECT_EQ(m.reg[card_order[i]], expected) << register_names[card_order[i]];
    }
}

// The golden card read back gives the program it was written from.
TEST_P(RoundTrip, GoldenCardReadsBack) {
    const Program& p = GetParam();
    set_switches("OFF", program_switch());
    put_file("schede/lumocard.001", file_bytes(golden()));
    ASSERT_TRUE(read_card(m, 1));
    EXPECT_EQ(steps(p.first, p.first - 1 + static_cast<int>(p.steps.size())), p.steps);
    // The loop with 60 steps is long, squares with 7 is not. The tail has 49 steps but goes to the
    // second half, where the flag must stay off.
    EXPECT_EQ(m.long_program, p.first == 1 && p.steps.size() > 48);
}

INSTANTIATE_TEST_SUITE_P(Golden, RoundTrip, ::testing::Values(squares, loop, tail), CaseName());

// A full card read with the program switch ON and a half card read with it OFF.
TEST_F(CardTest, CardsCrossTheHalves) {
    set_switches("ON", "OFF");
    put_steps(1, {"+", "S"});
    write_card(m, 1);
    set_switches("ON", "ON");
    put_steps(72, std::vector<std::string>(49, "B+"));
    write_card(m, 2);

    for (int s = 1; s <= step_count; ++s) set_step(m, s, "");
    // These steps lie below the second half and must survive the first reading; the second reading
    // must then replace 1 to 49 and empty step 50.
    put_steps(1, std::vector<std::string>(71, "x"));
    set_switches("OFF", "ON");
    ASSERT_TRUE(read_card(m, 1));
    EXPECT_EQ(steps(70, 74), (std::vector<std::string>{"x", "x", "+", "S", ""}));
    EXPECT_EQ(m.highest_step, 73);
    EXPECT_EQ(m.step_pointer, 72);

    set_switches("OFF", "OFF");
    m.reg[reg_f] = "keep";
    ASSERT_TRUE(read_card(m, 2));
    std::vector<std::string> expected(49, "B+");
    expected.push_back("");
    EXPECT_EQ(steps(1, 50), expected);
    EXPECT_EQ(m.highest_step, 49);
    // The program has 49 steps, yet it is not long: the flag follows the marker, not the number of
    // steps read.
    EXPECT_FALSE(m.long_program);
    EXPECT_EQ(m.reg[reg_f], "keep");
}

}  // namespace
}  // namespace lumo::testing
