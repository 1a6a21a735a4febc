// The example card files are what the machine itself makes of their programs: read and
// written back through the card dialog they come out byte for byte the same, and keying their
// steps with REG on records exactly those steps (no step a user could not key).
#include <gtest/gtest.h>

#include "examples_support.hpp"
#include "platform/cp437.hpp"

namespace lumo::examples {
namespace {

std::vector<Example> index_examples() {
    return read_index(index_text());
}

class ExampleCards : public ::testing::TestWithParam<Example> {};

// The card read, then written as card 800 with the same kind of card.
TEST_P(ExampleCards, WrittenBackByTheMachineUnchanged) {
    if (!fs::exists(test::lumokeys)) GTEST_SKIP() << test::lumokeys << " is not built";
    const Example& e = GetParam();
    const std::string prg = e.half ? "p" : "";
    const MachineRun run = run_calculator(
        prg + ";{pc " + std::to_string(e.card) + "}{enter} r ;{pc 800}{enter} r" + prg, 800);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.card, test::file_bytes(schede_dir() / card_file(e.card)));
}

// A half card's steps are keyed from step 73, where recording with PRG on begins.
TEST_P(ExampleCards, KeyedStepByStepRecordsTheSameSteps) {
    if (!fs::exists(test::lumokeys)) GTEST_SKIP() << test::lumokeys << " is not built";
    const Example& e = GetParam();
    Lines card = card_lines(e.card);
    card.resize(static_cast<std::size_t>(e.half ? e.steps - 71 : e.steps));
    if (e.half) card.erase(card.begin());
    std::string script = e.half ? "p r " : "r ";
    Lines expected;
    for (const std::string& step : card) {
        expected.push_back(cp437_to_utf8(step));
        script += expected.back() + " ";
    }
    script += e.half ? "r p" : "r";
    const MachineRun run = run_calculator(script);
    ASSERT_EQ(run.status, 0) << run.err;
    Lines recorded = state_steps(run.state);
    ASSERT_EQ(recorded.size(), 120u);
    recorded.erase(recorded.begin(), recorded.begin() + (e.half ? 72 : 0));
    recorded.resize(expected.size());
    EXPECT_EQ(recorded, expected);
}

INSTANTIATE_TEST_SUITE_P(Index, ExampleCards, ::testing::ValuesIn(index_examples()),
                         [](const auto& param_info) { return param_info.param.name(); });

}  // namespace
}  // namespace lumo::examples
