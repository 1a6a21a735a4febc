// Refused instructions stop a running program: the calculator lights its error light with the
// error code, the translated program prints "Errore" with the same code and ends (never in
// bwbasic's shell).
#include <gtest/gtest.h>

#include "tests/support/sample_runs.hpp"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using namespace lumo::test;

struct Refusal {
    const char* what;
    int setting;
    Lines steps;    // UTF-8
    Lines numbers;  // keyed at the stop steps, "-" in front for a negative one
    int code;       // the calculator's error code; the program prints it after "Errore"
};

const Refusal refusals[] = {
    {"division by zero", 2, {"AV", "S", "↓", "S", "÷", "A♦", "V"}, {"5", "0"}, 3},
    {"root of a negative number", 2, {"AV", "S", "√", "A♦", "V"}, {"-4"}, 3},
    {"product above the capacity",
     15,
     {"AV", "S", "↓", "S", "x", "A♦", "V"},
     {"10000", "10000"},
     2},
    {"clear without a letter", 2, {"AV", "S", "*", "V"}, {"1"}, 1},
    {"split half beside a long register",
     2,
     {"AV", "S", "B↑", "S", "B/↑", "V"},
     {"12345678901234", "1"},
     1},
    {"transfer from M with a slash first", 2, {"AV", "S", "/↑", "V"}, {"1"}, 1},
};

TEST(Refusals, TranslatedProgramStopsWithTheErrorCode) {
    if (!fs::exists(lumobas)) GTEST_SKIP() << lumobas << " is not built";
    ASSERT_TRUE(fs::exists(bwbasic)) << "bwbasic is missing: tools/make/check_prereqs.sh test";
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        std::string numbers;
        for (const std::string& n : r.numbers) numbers += n + "\n";
        const std::string out = run_in_bwbasic(translate(r.steps, r.setting), numbers);
        EXPECT_NE(out.find("Errore " + std::to_string(r.code) + "\n"), std::string::npos) << out;
        EXPECT_TRUE(basic_prints(out).empty()) << "the refused step's print ran";
    }
}

TEST(Refusals, CalculatorStopsWithTheErrorCode) {
    if (!fs::exists(lumokeys)) GTEST_SKIP() << lumokeys << " is not built";
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        const CalculatorRun run = run_in_calculator(key_script(r.steps, r.numbers), r.setting);
        EXPECT_EQ(recorded_steps(run.state), r.steps);
        EXPECT_EQ(state_field(run.state, "error_code"), std::to_string(r.code));
        EXPECT_EQ(state_field(run.state, "running"), "false");
        EXPECT_TRUE(calculator_prints(run.print_file).empty());
    }
}

}  // namespace
}  // namespace lumo
