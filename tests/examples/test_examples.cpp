// Every example of the card index, done as its entry says: read the card through the card
// dialog, key the example in lumokeys; the tape matches golden/<card>.prn and prints the
// entry's result. The same program translated by lumobas prints the golden tape's lines in
// bwbasic, character for character.
// LUMO_UPDATE_GOLDEN=1 rewrites the golden tapes (review the diff before committing it).
#include <gtest/gtest.h>

#include <cstdlib>

#include "examples_support.hpp"

namespace lumo::examples {
namespace {

const fs::path golden_dir = fs::path(LUMO_SOURCE_DIR) / "tests/examples/golden";

std::vector<Example> index_examples() {
    return read_index(index_text());
}

class Examples : public ::testing::TestWithParam<Example> {};

void compare_or_update(const std::string& actual, const fs::path& golden) {
    if (std::getenv("LUMO_UPDATE_GOLDEN")) {
        test::put_file(golden, actual);
        return;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden;
    EXPECT_EQ(tape_lines(actual), tape_lines(test::file_bytes(golden))) << golden;
    EXPECT_EQ(actual, test::file_bytes(golden)) << golden;
}

TEST_P(Examples, CalculatorPrintsTheDocumentedResult) {
    if (!fs::exists(test::lumokeys)) GTEST_SKIP() << test::lumokeys << " is not built";
    const Example& e = GetParam();
    ASSERT_EQ(e.problem, "");
    const MachineRun run = run_calculator(key_script(e));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::state_field(run.state, "error_code"), "0");
    EXPECT_EQ(test::state_field(run.state, "running"), "false");
    EXPECT_EQ(diamond_lines(run.print_file), e.printed);
    if (!e.timer.empty()) {
        EXPECT_EQ(shown_timer(run.state), e.timer);
    }
    compare_or_update(run.print_file, golden_dir / (std::to_string(e.card) + ".prn"));
}

// The translated program starts at step 1, so the example must start its program there too,
// with a click on V and the reference point AV as step 1.
void expect_starts_at_step_one(const Example& e) {
    const Lines first = card_lines(cards_read(e).front());
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0], "AV");
    int clicks = 0;
    for (const std::string& a : e.actions) clicks += a == "V" || a == "W" || a == "Y" || a == "Z";
    EXPECT_EQ(clicks, 1) << "one jump key starts the program, the rest is keyed at its stops";
}

TEST_P(Examples, TranslationPrintsTheSameLines) {
    if (!fs::exists(test::lumobas)) GTEST_SKIP() << test::lumobas << " is not built";
    ASSERT_TRUE(fs::exists(test::bwbasic))
        << "bwbasic is missing: tools/make/check_prereqs.sh test";
    const Example& e = GetParam();
    ASSERT_EQ(e.problem, "");
    expect_starts_at_step_one(e);
    const std::string program = translated_program(e);
    ASSERT_FALSE(program.empty());
    // Line for line as the calculator's tape prints them, blanks and all.
    const Lines tape =
        printed_lines(test::file_bytes(golden_dir / (std::to_string(e.card) + ".prn")));
    ASSERT_FALSE(tape.empty());
    EXPECT_EQ(basic_printed_lines(test::run_in_bwbasic(program, stop_inputs(e))), tape);
    // QuickBASIC reads the short constants of the program in single precision.
    const std::string as_read = test::with_single_precision_constants(program);
    EXPECT_EQ(basic_printed_lines(test::run_in_bwbasic(as_read, stop_inputs(e))), tape)
        << "with the constants in single precision";
}

// Each card alone, as a user translates it: every line translated, nothing said wrong.
TEST_P(Examples, CardAloneTranslatesWhole) {
    if (!fs::exists(test::lumobas)) GTEST_SKIP() << test::lumobas << " is not built";
    const Example& e = GetParam();
    test::TempFolder work("lumo_examples_alone");
    for (const char* f : {"lumo.tbl", "lumolib.001", "lumolib.002"})
        fs::copy_file(machine_dir() / f, work.path() / f);
    fs::create_directory(work.path() / "schede");
    fs::copy_file(schede_dir() / card_file(e.card), work.path() / "schede" / card_file(e.card));
    const auto run =
        test::run_program({test::lumobas, "schede/" + card_file(e.card)}, work.path(), "");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("Trovati"), std::string::npos) << run.err;
    const std::string program = test::file_bytes(work.path() / "schede" / "lumocard.BAS");
    EXPECT_EQ(program.find("Voce non trovata!"), std::string::npos);
    // A half card's steps are steps 72 to 120 of a machine that read nothing else: the highest
    // step 120 takes D to F/ over.
    EXPECT_NE(program.find(e.half ? "\r\nLP# = 120\r\n"
                                  : "\r\nLP# = " + std::to_string(e.steps) + "\r\n"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Index, Examples, ::testing::ValuesIn(index_examples()),
                         [](const auto& param_info) { return param_info.param.name(); });

}  // namespace
}  // namespace lumo::examples
