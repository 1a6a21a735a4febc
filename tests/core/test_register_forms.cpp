// The text a register is left in by the transfers: only the tape's number layout rewrites A
// ("↓" alone) or M (the stores "B↑" to "F/↑") into display form, and the layout is taken
// only when the line is printed, that is when no program runs.
#include "core_fixture.hpp"

namespace lumo::testing {
namespace {

using Registers = std::vector<std::pair<RegisterIndex, std::string>>;

struct FormCase {
    const char* name;
    std::string instruction;  // keyed by hand, or stored as step 2 after "AV"
    bool running;
    Registers expected;
    bool tape_line_kept = false;  // while running: the tape line stays the jump's line
};
using lumo::testing::PrintTo;

class RegisterForms : public CoreTest, public ::testing::WithParamInterface<FormCase> {};

INSTANTIATE_TEST_SUITE_P(
    Transfers, RegisterForms,
    ::testing::Values(
        FormCase{"to_a_by_hand_display_form", "↓", false, {{reg_a, " 12.5"}, {reg_m, " 12.50"}}},
        FormCase{
            "to_a_running_keeps_the_text", "↓", true, {{reg_a, " 12.50"}, {reg_m, " 12.50"}}, true},
        FormCase{"lettered_to_a_running_tape_line_kept", "B↓", true, {{reg_a, "4.10"}}, true},
        FormCase{"store_by_hand_display_form", "B↑", false, {{reg_b, " 12.50"}, {reg_m, " 12.5"}}},
        FormCase{"store_running_keeps_the_text",
                 "B/↑",
                 true,
                 {{reg_b_split, " 12.50"}, {reg_m, " 12.50"}},
                 true}),
    CaseName());

TEST_P(RegisterForms, AfterTheTransfer) {
    const FormCase& c = GetParam();
    m.reg[reg_m] = " 12.50";
    m.reg[reg_b] = "4.10";
    if (c.running) {
        program({"AV", c.instruction, "S"});
        press("V");
        ASSERT_FALSE(m.running);
        EXPECT_EQ(m.step_pointer, 4);
    } else {
        press(c.instruction);
    }
    for (const auto& [r, text] : c.expected)
        EXPECT_EQ(reg(r), text) << "register " << register_names[r];
    if (c.tape_line_kept) {
        EXPECT_EQ(m.tape_line, tape("V"));
    }
}

// A refusal stops the run before the line is built, so the stopped machine prints it as a
// keyed instruction would ("/↓" shown with its slash rewritten).
using RunningRefusals = CoreTest;

TEST_F(RunningRefusals, PrintTheirLineOnceStopped) {
    const std::pair<const char*, std::string> cases[] = {{"*", std::string(27, ' ') + "*"},
                                                         {"/↓", std::string(27, ' ') + "↓"}};
    for (const auto& [instruction, shown] : cases) {
        program({"AV", "B↓", instruction, "S"});
        press("V");
        EXPECT_FALSE(m.running) << instruction;
        EXPECT_TRUE(error_light()) << instruction;
        EXPECT_EQ(m.step_pointer, 3) << instruction;
        EXPECT_EQ(last_tape_rows(2), (std::vector<std::string>{tape("V"), tape(shown)}))
            << instruction;
        press("L");
    }
}

}  // namespace
}  // namespace lumo::testing
