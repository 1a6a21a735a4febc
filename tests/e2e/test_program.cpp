// Programs: recorded with the record switch, listed with the program switch and the print
// key, run from a jump key and stopped with ESC, traced in lumodbg.prn; refused instructions
// light the error light.
#include <gtest/gtest.h>

#include <thread>

#include "tests/e2e/e2e_support.hpp"

namespace lumo::e2e {
namespace {

// Keys the steps "AV", "+", "V" with the record switch on: a loop adding M to A.
void record_adding_loop(Session& s) {
    s.click('r', [](const ScreenCells& c) { return c.text(14, 39, 3) == "ON "; });
    s.click_blind('A');
    s.click('V', tape_row_14_is("001  AV "));
    s.click('+', tape_row_14_is("002   + "));
    s.click('V', tape_row_14_is("003   V "));
    s.click('r', [](const ScreenCells& c) { return c.text(14, 39, 3) == "OFF"; });
}

std::string trace_line(int step, const std::string& text, const std::string& a,
                       const std::string& m, const std::string& r) {
    auto right = [](const std::string& v, std::size_t n) {
        return std::string(n > v.size() ? n - v.size() : 0, ' ') + v;
    };
    std::string field = text;
    field.resize(4, ' ');
    return right(std::to_string(step), 3) + " --> " + field + "  " + right(a, 25) + right(m, 25) +
           right(r, 30);
}

TEST(Program, RecordedListedRunFromAJumpKeyAndStoppedWithEsc) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    wait_for_machine(s);
    s.click('1', tape_row_14_is(" 1    "));
    record_adding_loop(s);

    // The step pointer stands on the last step: the listing starts there.
    s.click('p', [](const ScreenCells& c) { return c.text(14, 45, 3) == "ON "; });
    s.click(key_diamond, tape_row_14_is("003   V"));
    s.click('p', [](const ScreenCells& c) { return c.text(14, 45, 3) == "OFF"; });

    // V finds AV, prints its line and runs from step 2; the ready light is dim meanwhile.
    s.click_quick('V', tape_row_14_is("V"));
    s.wait_for("the ready light dim",
               [](const ScreenCells& c) { return ready_light_is(c, ready_dim); });
    s.wait_for("the timer running", [](const ScreenCells& c) {
        return timer_shown(c) && c.text(25, 66, 14) != "         0.000";
    });
    s.key("Escape");
    ScreenCells c = s.wait_for("the ready light bright again", [](const ScreenCells& now) {
        return ready_light_is(now, ready_bright);
    });
    EXPECT_EQ(tape_text(c, 14), tape_line("V")) << "a running program prints nothing here";

    std::vector<std::string> trace = lines_of(s.folder().read("lumodbg.prn"));
    ASSERT_GE(trace.size(), 3u) << "one trace line per step entered";
    EXPECT_EQ(trace[0], trace_line(2, "+", "0", "1", "0"));
    EXPECT_EQ(trace[1], trace_line(3, "V", "1.00", "1", "1"));
    EXPECT_EQ(trace[2], trace_line(2, "+", "1.00", "1", "1"));
    for (const std::string& line : trace) EXPECT_EQ(line.size(), 94u) << line;

    EXPECT_EQ(
        lines_of(s.folder().read("lumo.prn")),
        (std::vector<std::string>{tape_line("001  AV "), tape_line("002   + "),
                                  tape_line("003   V "), tape_line("003   V"), tape_line("V")}));
}

// A hand holds the button a moment: the press is seen before the run starts and released
// while it runs. When ESC stops the run, that press is over and must not act again.
TEST(Program, AJumpKeyHeldAMomentStartsTheRunOnceOnly) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    wait_for_machine(s);
    s.click('1', tape_row_14_is(" 1    "));
    record_adding_loop(s);
    s.click('V', tape_row_14_is("V"));  // held until the run has started
    s.wait_for("the ready light dim",
               [](const ScreenCells& c) { return ready_light_is(c, ready_dim); });
    s.key("Escape");
    s.wait_for("the ready light bright again",
               [](const ScreenCells& now) { return ready_light_is(now, ready_bright); });
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    ScreenCells c = s.screen();
    EXPECT_TRUE(ready_light_is(c, ready_bright) && tape_text(c, 13) == tape_line("003   V"))
        << "after ESC the jump key acted again by itself (a press already reported came back "
           "after its release); the screen shows:\n"
        << s.text_dump();
}

struct RefusalCase {
    const char* name;
    std::vector<char> keys;  // keyed after start-up; the last one is refused
};

const RefusalCase refusals[] = {
    {"divide_by_zero", {key_divide}},
    {"root_of_negative", {'N', '4', key_root}},
    {"clear_without_register", {'*'}},
};

class RefusedInstruction : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedInstruction, LightsTheErrorLightUntilL) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    wait_for_machine(s);
    const std::vector<char>& keys = GetParam().keys;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) s.click(keys[i]);
    s.click(
        keys.back(), [](const ScreenCells& c) { return error_light_is(c, error_bright); },
        "the error light");
    s.click(
        'L', [](const ScreenCells& c) { return error_light_is(c, error_dim); },
        "the error light dim after L");
    EXPECT_EQ(tape_text(s.screen(), 14), tape_line("0    "));
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedInstruction, ::testing::ValuesIn(refusals),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace lumo::e2e
