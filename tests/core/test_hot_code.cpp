// The instructions of a machine key never wait: the page runs them outside the
// instrumentation of its waits, so a wait reached there, through any call, stops the program
// at once instead of resuming it in the wrong place later. Here a beep that waits stands for
// such a call; the beep of a 23rd digit comes from inside the number entry's instruction.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/core/core_fixture.hpp"

namespace lumo::testing {
namespace {

class WaitingBeep : public HeadlessPlatform {
  public:
    std::function<void(HeadlessPlatform&)> wait;
    void beep() override {
        ++beeps;
        if (wait) wait(*this);
    }
};

struct PlantedWait {
    const char* name;
    std::function<void(HeadlessPlatform&)> wait;
};

const PlantedWait planted_waits[] = {
    {"sleep", [](HeadlessPlatform& p) { p.sleep(0.1); }},
    {"sleep_until_press", [](HeadlessPlatform& p) { p.sleep_until_press(0.4); }},
    {"wait_key", [](HeadlessPlatform& p) { p.push_key("x"), p.wait_key(); }},
    {"wait_for_input", [](HeadlessPlatform& p) { p.push_key("x"), p.wait_for_input(50); }},
    {"run_command", [](HeadlessPlatform& p) { p.run_command("EDIT lumo.prn"); }},
};

class HotCodeTest : public CoreTest {
  protected:
    WaitingBeep waiting;
    void use_waiting_beep(const std::function<void(HeadlessPlatform&)>& wait) {
        waiting.wait = wait;
        m.pf = &waiting;
    }
    void TearDown() override {
        m.pf = &pf;
        CoreTest::TearDown();
    }
    // A death test's child runs the test again from its start, machine folder and all, and
    // dies before it removes that folder: it makes it inside this test's, which goes at the end.
    lumo::testing::ScopedEnv children_folder() { return {"TMPDIR", dir.c_str()}; }
};

TEST_F(HotCodeTest, AWaitInsideAnInstructionStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto tmp = children_folder();
    for (const PlantedWait& w : planted_waits) {
        SCOPED_TRACE(w.name);
        use_waiting_beep(w.wait);
        EXPECT_DEATH(press(std::string(23, '1')),
                     std::string(w.name) + " reached in code that must never wait");
    }
}

TEST_F(HotCodeTest, AWaitInsideARunningProgramsInstructionStopsIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto tmp = children_folder();
    program({"AV", "111", "111", "111", "111", "111", "111", "111", "111", "S"});
    use_waiting_beep(planted_waits[0].wait);
    EXPECT_DEATH(press("V"), "sleep reached in code that must never wait");
}

// The unknown-key beep comes from the dispatcher, which may wait.
TEST_F(HotCodeTest, AWaitOutsideTheInstructionsIsAllowed) {
    use_waiting_beep(planted_waits[0].wait);
    press("q");
    EXPECT_EQ(waiting.beeps, 1);
    EXPECT_EQ(waiting.hot_depth, 0);
}

// A fault thrown out of an instruction skips its way out of the count: the recovery sets it
// back, and the next wait of the machine is allowed.
TEST_F(HotCodeTest, AFaultInsideAnInstructionLeavesNoCount) {
    expect_fault("backspace on an empty entry");
    press("b");
    EXPECT_EQ(m.faults.count, 1);
    EXPECT_EQ(pf.hot_depth, 0);
    press("5");
    EXPECT_EQ(reg(reg_m), " 5");
}

}  // namespace
}  // namespace lumo::testing
