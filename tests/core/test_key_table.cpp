// The key table as a whole: every key of the machine and every command, in each of the three
// states that decide what a key may do (free, keyboard locked, recording), against the kind of
// effect it must have there.
#include <ostream>
#include <sstream>
#include <tuple>

#include "core_fixture.hpp"

namespace lumo::testing {
namespace {

enum class Effect {
    none,      // nothing changes, no beep
    beeps,     // the unknown-key signal: one beep, nothing else
    entry,     // number entry: M changes
    collects,  // only the instruction buffer changes
    stores,    // a step is recorded
    acts,      // the handler runs: something of the machine changes
};

enum class State { free, locked, recording };

struct KeyRowCase {
    const char* name;
    const char* key;  // UTF-8
    Effect free, locked, recording;
};

using E = Effect;

// "@", "\\", ";" and "O" open a screen, a dialog or end the program: their own tests have them.
const KeyRowCase key_rows[] = {
    {"digit_0", "0", E::entry, E::none, E::none},
    {"digit_5", "5", E::entry, E::none, E::none},
    {"digit_9", "9", E::entry, E::none, E::none},
    {"point", ".", E::entry, E::none, E::none},
    {"sign", "N", E::entry, E::none, E::none},
    {"backspace", "b", E::entry, E::none, E::none},
    {"letter_A", "A", E::collects, E::none, E::collects},
    {"letter_B", "B", E::collects, E::none, E::collects},
    {"letter_C", "C", E::collects, E::none, E::collects},
    {"letter_D", "D", E::collects, E::none, E::collects},
    {"letter_E", "E", E::collects, E::none, E::collects},
    {"letter_F", "F", E::collects, E::none, E::collects},
    {"letter_R", "R", E::collects, E::none, E::collects},
    {"slash", "/", E::collects, E::none, E::collects},
    {"stop", "S", E::acts, E::none, E::stores},
    {"jump_V", "V", E::acts, E::none, E::stores},
    {"jump_W", "W", E::acts, E::none, E::stores},
    {"jump_Y", "Y", E::acts, E::none, E::stores},
    {"jump_Z", "Z", E::acts, E::none, E::stores},
    {"print", "♦", E::acts, E::none, E::stores},
    {"clear", "*", E::acts, E::none, E::stores},
    {"to_a", "↓", E::acts, E::none, E::stores},
    {"from_m", "↑", E::acts, E::none, E::stores},
    {"exchange", "↨", E::acts, E::none, E::stores},
    {"clear_key", "L", E::acts, E::none, E::acts},
    {"add", "+", E::acts, E::none, E::stores},
    {"subtract", "-", E::acts, E::none, E::stores},
    {"multiply", "x", E::acts, E::none, E::stores},
    {"divide", "÷", E::acts, E::none, E::stores},
    {"square_root", "√", E::acts, E::none, E::stores},
    {"record_switch", "r", E::acts, E::acts, E::acts},
    {"program_switch", "p", E::acts, E::acts, E::acts},
    {"keyboard_lock", "k", E::acts, E::acts, E::acts},
    {"setting_down", "d", E::acts, E::acts, E::acts},
    {"setting_up", "u", E::acts, E::acts, E::acts},
    {"total_reset", "t", E::acts, E::acts, E::acts},
    {"timer_to_zero", "⌡", E::acts, E::acts, E::acts},
    {"card_index", "#", E::acts, E::acts, E::acts},
    {"print_files", "$", E::acts, E::acts, E::acts},
    {"clear_print_files", "£", E::acts, E::acts, E::acts},
    {"unknown_M", "M", E::beeps, E::beeps, E::beeps},
    {"unknown_q", "q", E::beeps, E::beeps, E::beeps},
    {"unknown_blank", " ", E::beeps, E::beeps, E::beeps},
};

void PrintTo(const KeyRowCase& c, std::ostream* os) {
    *os << c.name;
}
void PrintTo(State s, std::ostream* os) {
    *os << (s == State::free ? "free" : s == State::locked ? "locked" : "recording");
}

struct Snapshot {
    std::array<std::string, register_count> reg;
    std::string buffer;
    std::array<std::string, 121> steps;
    int step_pointer, highest_step, decimal_setting, error_code;
    std::string switches;
    double run_timer;
    bool running;
    std::size_t commands;
    std::vector<std::string> tape;
    bool operator==(const Snapshot&) const = default;
};

class KeyTableStates : public CoreTest,
                       public ::testing::WithParamInterface<std::tuple<KeyRowCase, State>> {
  protected:
    Snapshot snapshot() const {
        Snapshot s{m.reg,
                   m.instruction_buffer,
                   {},
                   m.step_pointer,
                   m.highest_step,
                   m.decimal_setting,
                   m.error_code,
                   m.record_switch + "/" + m.program_switch + "/" + m.keyboard_lock,
                   m.run_timer,
                   m.running,
                   pf.commands_run.size(),
                   last_tape_rows(14)};
        for (std::size_t i = 0; i < s.steps.size(); ++i) s.steps[i] = m.steps[i];
        return s;
    }
    // A machine with something in every part a key may change: an open number, A and the
    // timer not zero, lines on the tape; recording has one step stored already.
    void enter(State state) {
        m.reg[reg_a] = "3";
        press("12");
        m.run_timer = 5;
        if (state == State::locked) press("k");
        if (state == State::recording) press("rA+");
    }
};

TEST_P(KeyTableStates, HaveTheirEffect) {
    const auto& [row, state] = GetParam();
    Effect want = state == State::free     ? row.free
                  : state == State::locked ? row.locked
                                           : row.recording;
    enter(state);
    // Right after start-up the character index is still 0: a run started by "S" faults as
    // it fetches its first character.
    if (std::string(row.key) == "S" && state == State::free)
        expect_fault("argument: character position 0");
    Snapshot before = snapshot();
    int beeps = pf.beeps;
    press(row.key);
    Snapshot after = snapshot();
    switch (want) {
        case Effect::none:
            EXPECT_EQ(after, before);
            EXPECT_EQ(pf.beeps, beeps);
            break;
        case Effect::beeps:
            EXPECT_EQ(after, before);
            EXPECT_EQ(pf.beeps, beeps + 1);
            break;
        case Effect::entry:
            EXPECT_NE(after.reg[reg_m], before.reg[reg_m]);
            after.reg[reg_m] = before.reg[reg_m];
            after.tape = before.tape;  // the red entry line
            EXPECT_EQ(after, before) << "number entry changes M and its tape line only";
            break;
        case Effect::collects:
            EXPECT_NE(after.buffer, before.buffer);
            after.buffer = before.buffer;
            EXPECT_EQ(after, before) << "a collected letter or slash changes the buffer only";
            break;
        case Effect::stores:
            EXPECT_EQ(after.step_pointer, before.step_pointer + 1);
            EXPECT_NE(after.steps, before.steps);
            EXPECT_EQ(after.reg, before.reg) << "a stored step is not executed";
            break;
        case Effect::acts:
            EXPECT_NE(after, before);
            break;
    }
}

std::string state_name(State s) {
    std::ostringstream os;
    PrintTo(s, &os);
    return os.str();
}

INSTANTIATE_TEST_SUITE_P(EveryKey, KeyTableStates,
                         ::testing::Combine(::testing::ValuesIn(key_rows),
                                            ::testing::Values(State::free, State::locked,
                                                              State::recording)),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name) + "_" +
                                    state_name(std::get<1>(p.param));
                         });

}  // namespace
}  // namespace lumo::testing
