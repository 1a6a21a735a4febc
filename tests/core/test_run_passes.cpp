// What a run remembers from pass to pass to go fast must never show: the timer and the ready
// light are drawn again when anything else has drawn over them, and a reference point moved
// between two runs is found where it now stands.
#include "cards/cards.hpp"
#include "core_fixture.hpp"
#include "screen/screen.hpp"

namespace lumo::testing {
namespace {

class RunPasses : public CoreTest {
  protected:
    // Passes of a started run, as the loop makes them.
    void passes(int n) {
        for (int i = 0; i < n && m.running; ++i) main_loop_pass(m);
    }
    // The screen as drawing the timer and the dim light afresh leaves it.
    std::array<std::uint8_t, screen_bytes> drawn_afresh() {
        auto saved = pf.video;
        show_run_timer(m);
        set_ready_light(m, false);
        auto drawn = pf.video;
        pf.video = saved;
        return drawn;
    }
    void scribble(int row, int first_col, int last_col) {
        for (int col = first_col; col <= last_col; ++col) pf.put_cell(row, col, 'X', 0x4F);
    }
};

struct Scribble {
    const char* name;
    int row, first_col, last_col;
};
using lumo::testing::PrintTo;

class DrawnOver : public RunPasses, public ::testing::WithParamInterface<Scribble> {};

INSTANTIATE_TEST_SUITE_P(Fields, DrawnOver,
                         ::testing::Values(Scribble{"timer_whole", 25, 60, 80},
                                           Scribble{"timer_one_digit", 25, 75, 75},
                                           Scribble{"ready_light", 14, 59, 66},
                                           Scribble{"ready_light_last_cell", 14, 66, 66}),
                         CaseName());

TEST_P(DrawnOver, TheNextPassDrawsTheFieldAgain) {
    const Scribble& s = GetParam();
    program({"AV", "+", "", "V"});
    m.reg[reg_m] = " 1";
    dispatch_key_recovering(m, "V");
    passes(9);
    ASSERT_TRUE(m.running);
    // Up to the empty step 3, which adds no time: the pass before drew the timer's value.
    while (m.step_pointer != 3 || m.character_index != 1) main_loop_pass(m);
    scribble(s.row, s.first_col, s.last_col);
    passes(1);
    pf.before_frame();  // as a back end does before it shows screen memory
    EXPECT_EQ(pf.video, drawn_afresh());
    EXPECT_EQ(pf.fg, 7);
    EXPECT_EQ(pf.bg, 0);
}

TEST_F(RunPasses, AfterARunTheFieldsShowTheirValues) {
    program({"AV", "+", "V"});
    m.reg[reg_m] = " 1";
    step_limit = 25;
    press("V");
    EXPECT_EQ(pf.video, drawn_afresh());
    EXPECT_NE(m.run_timer, 0.0);
}

// A pass shows the timer before its character executes: a run stopped by ESC after "+" shows
// the time up to the step before, as the machine drew it.
TEST_F(RunPasses, AnEscStoppedRunShowsTheTimerOfItsLastPass) {
    program({"AV", "+", "V"});
    m.reg[reg_m] = " 1";
    pf.push_key("\x1b");
    dispatch_key_recovering(m, "V");
    double before_the_add = m.run_timer;
    run();
    ASSERT_FALSE(m.running);
    ASSERT_EQ(reg(reg_a), "1.00");
    EXPECT_GT(m.run_timer, before_the_add);
    double after = m.run_timer;
    m.run_timer = before_the_add;
    auto expected = drawn_afresh();
    m.run_timer = after;
    EXPECT_EQ(pf.video, expected);
}

// The trace keeps each register's field and each step's opening from line to line: what
// changed between two runs shows in the first line of the next.
TEST_F(RunPasses, TheTraceShowsWhatChangedBetweenRuns) {
    program({"AV", "+", "V"});
    m.reg[reg_m] = " 1";
    step_limit = 4;
    press("V");
    program({"AV", "-", "V"});  // step 2 rewritten in place
    m.reg[reg_m] = " 7";        // as long as " 1"
    m.reg[reg_a] = "9.99";      // as long as "2.00"
    m.reg[reg_r] = "5";         // as long as "2"
    step_limit = 1;
    press("V");
    std::string trace = trace_file();
    ASSERT_EQ(trace.size(), 5u * 96u);
    EXPECT_EQ(trace.substr(4 * 96, 94), "  2 --> -     " + std::string(21, ' ') + "9.99" +
                                            std::string(24, ' ') + "7" + std::string(29, ' ') +
                                            "5");
}

// A field is kept while its register's text is the one it shows: a text changed in any one
// character, at any length, is shown changed in the next line.
TEST_F(RunPasses, TheTraceSeesEveryChangedCharacter) {
    for (std::size_t length = 1; length <= 40; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            std::string text(length, '1');
            for (RegisterIndex r : {reg_a, reg_m, reg_r}) m.reg[r] = text;
            trace_line(m);
            text[at] = '2';
            for (RegisterIndex r : {reg_a, reg_m, reg_r}) m.reg[r] = text;
            std::string line = trace_line(m);
            std::string shown = text.substr(text.size() > 25 ? text.size() - 25 : 0);
            ASSERT_NE(line.find(shown), std::string::npos) << length << " " << at << ": " << line;
            ASSERT_EQ(line.substr(line.size() - std::min<std::size_t>(length, 30)),
                      text.substr(text.size() - std::min<std::size_t>(length, 30)))
                << length << " " << at;
            std::size_t a_end = 14 + 25;
            ASSERT_EQ(line.substr(a_end - shown.size(), shown.size()), shown)
                << length << " " << at;
        }
    }
}

struct MovedReference {
    const char* name;
    std::vector<std::string> second_program;  // run by "S" from its last step, a "V"
    std::string a_after;                      // after 22 steps of the second run
    int error_code;
};

class ReferencesBetweenRuns : public CoreTest,
                              public ::testing::WithParamInterface<MovedReference> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, ReferencesBetweenRuns,
    ::testing::Values(
        // The first run found "AV" at step 2; now step 1 is the first "AV": 7 subtractions.
        MovedReference{"moved_before", {"AV", "AV", "-", "V"}, "3.00", 0},
        // Now at step 3: 11 subtractions.
        MovedReference{"moved_after", {"+", "-", "AV", "-", "V"}, "-1.00", 0},
        // After an empty step: never found.
        MovedReference{"after_an_empty_step", {"+", "", "AV", "V"}, "10", 4}),
    CaseName());

TEST_P(ReferencesBetweenRuns, AreLookedForAgain) {
    const MovedReference& c = GetParam();
    program({"+", "AV", "+", "V"});
    m.reg[reg_m] = " 1";
    step_limit = 20;
    press("V");
    ASSERT_EQ(reg(reg_a), "10.00");
    program(c.second_program);
    m.step_pointer = static_cast<int>(c.second_program.size());
    m.character_index = 1;
    m.reg[reg_a] = "10";
    step_limit = 22;
    press("S");
    EXPECT_EQ(m.error_code, c.error_code);
    EXPECT_EQ(reg(reg_a), c.a_after);
}

// What a run keeps about program memory (the reference points found, each step's trace
// opening) holds only while the steps stay as they were: every write of a step, through the one
// writer set_step, shows in the next lookup and the next trace line, during a run as between
// runs.
struct StepWrite {
    const char* name;
    int step;
    const char* text;  // written over "+", "AV", "+"
    int found_after;   // where "AV" is found next, 0 nowhere
};

class StepWrites : public CoreTest, public ::testing::WithParamInterface<StepWrite> {};

INSTANTIATE_TEST_SUITE_P(Cases, StepWrites,
                         ::testing::Values(StepWrite{"the_reference_point_earlier", 1, "AV", 1},
                                           StepWrite{"the_reference_point_rewritten", 2, "A+", 0},
                                           StepWrite{"an_empty_step_before_it", 1, "", 0},
                                           StepWrite{"the_reference_point_later", 3, "AV", 2},
                                           StepWrite{"the_same_text_again", 2, "AV", 2}),
                         CaseName());

TEST_P(StepWrites, ShowInWhatTheRunKept) {
    const StepWrite& c = GetParam();
    program({"+", "AV", "+"});
    m.running = true;
    ASSERT_EQ(find_reference_point(m, "AV"), 2);
    m.step_pointer = c.step;
    std::string before = trace_line(m);
    set_step(m, c.step, c.text);
    EXPECT_EQ(find_reference_point(m, "AV"), c.found_after);
    EXPECT_EQ(trace_line(m).substr(0, 14),
              right_align(std::to_string(c.step), 3) + " --> " + left_align(c.text, 4) + "  ");
    EXPECT_EQ(trace_line(m).substr(14), before.substr(14));
    m.running = false;
}

}  // namespace
}  // namespace lumo::testing
