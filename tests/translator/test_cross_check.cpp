// The cross-check: each sample program, translated by lumobas and run in bwbasic, prints what
// the calculator (lumokeys) prints when the same program is recorded and run with the same
// keyed numbers; both agree with the sample's expected lines byte for byte, blanks included.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/sample_runs.hpp"
#include "translator/text_files.hpp"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using namespace lumo::test;

const fs::path samples_dir = fs::path(LUMO_SOURCE_DIR) / "tests/translator/samples";

struct Sample {
    Lines steps;  // UTF-8
    std::string keys, numbers;
    int setting = 2;
    Lines expected;  // printed lines, UTF-8, each the 28 characters of a tape line
};

Lines file_lines(const fs::path& file) {
    Lines lines = split_text_lines(file_bytes(file));
    std::erase(lines, "");
    return lines;
}

Sample load_sample(const std::string& name) {
    Sample s;
    s.steps = file_lines(samples_dir / (name + ".lst"));
    s.keys = file_bytes(samples_dir / (name + ".keys"));
    s.numbers = file_bytes(samples_dir / (name + ".in"));
    Lines out = file_lines(samples_dir / (name + ".out"));
    if (out.empty() || out[0].rfind("decimali ", 0) != 0) {
        ADD_FAILURE() << name << ".out does not begin with the decimal setting";
        return s;
    }
    s.setting = std::stoi(out[0].substr(9));
    // Stored without their trailing blanks, which editors take away.
    for (auto line = out.begin() + 1; line != out.end(); ++line)
        s.expected.push_back(tape_width_line(*line));
    return s;
}

std::vector<std::string> sample_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(samples_dir))
        if (entry.path().extension() == ".lst") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class CrossCheck : public ::testing::TestWithParam<std::string> {};

// lumobas translates the listing; bwbasic runs the program with the sample's numbers, also
// with its constants read as QuickBASIC reads them.
TEST_P(CrossCheck, TranslatedProgramPrintsTheExpectedLines) {
    if (!fs::exists(lumobas)) GTEST_SKIP() << lumobas << " is not built";
    ASSERT_TRUE(fs::exists(bwbasic)) << "bwbasic is missing: tools/make/check_prereqs.sh test";
    const Sample s = load_sample(GetParam());
    const std::string program = translate(s.steps, s.setting);
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(basic_prints(run_in_bwbasic(program, s.numbers)), s.expected);
    if (program.find("\r\n:M# =") != std::string::npos) {
        const std::string as_read = with_single_precision_constants(program);
        EXPECT_EQ(basic_prints(run_in_bwbasic(as_read, s.numbers)), s.expected)
            << "with the constants in single precision";
    }
}

// lumokeys records the program from the sample's script, runs it and keys the numbers.
TEST_P(CrossCheck, CalculatorPrintsTheExpectedLines) {
    if (!fs::exists(lumokeys)) GTEST_SKIP() << lumokeys << " is not built";
    const Sample s = load_sample(GetParam());
    const CalculatorRun run = run_in_calculator(s.keys, s.setting);
    EXPECT_EQ(recorded_steps(run.state), s.steps) << "the script records another program";
    EXPECT_EQ(calculator_prints(run.print_file), s.expected);
}

INSTANTIATE_TEST_SUITE_P(Samples, CrossCheck, ::testing::ValuesIn(sample_names()),
                         [](const auto& param_info) { return param_info.param; });

}  // namespace
}  // namespace lumo
