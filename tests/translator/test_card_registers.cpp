// A full card translated whole: its register lines set D/ to F in the program as the card
// dialog sets them in the calculator. Each card is read in lumokeys and run, and translated
// by lumobas and run in bwbasic; both print the same lines.
#include <gtest/gtest.h>

#include "platform/cp437.hpp"
#include "tests/support/machine_template.hpp"
#include "tests/support/sample_runs.hpp"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using namespace lumo::test;

// Prints every register a card carries, then stops; `length` steps in all (the rest filler
// after the stop), so that the highest step takes registers over.
Lines printing_program(std::size_t length) {
    Lines steps = {"AV", "D/♦", "D♦", "E/♦", "E♦", "F/♦", "F♦", "S"};
    while (steps.size() < length) steps.push_back("A↓");
    return steps;
}

std::string card_bytes(const Lines& steps, const Lines& after) {
    std::string bytes;
    for (const std::string& s : steps) bytes += utf8_to_cp437(s) + "\r\n";
    for (const std::string& line : after) bytes += line + "\r\n";
    return bytes;
}

Lines calculator_reading(const std::string& card) {
    TempFolder machine;
    lumo::testing::make_machine_folder(machine.path());
    put_file(machine.path() / "schede" / "lumocard.950", card);
    const auto run = run_program({lumokeys}, machine.path(), ";{pc 950}{enter}V");
    EXPECT_EQ(run.status, 0) << run.err;
    expect_no_faults(run.out);
    return calculator_prints(file_bytes(machine.path() / "lumo.prn"));
}

Lines translation_reading(const std::string& card) {
    TempFolder work;
    for (const char* f : {"lumo.tbl", "lumolib.001", "lumolib.002"})
        fs::copy_file(fs::path(LUMO_SOURCE_DIR) / "data" / f, work.path() / f);
    put_file(work.path() / "lumocard.950", card);
    const auto run = run_program({lumobas, "lumocard.950", "P.BAS"}, work.path(), "");
    EXPECT_EQ(run.status, 0) << run.err;
    return basic_prints(run_in_bwbasic(file_bytes(work.path() / "P.BAS"), "\n"));
}

TEST(CardRegisters, SetInTheProgramAsTheCardDialogSetsThem) {
    if (!fs::exists(lumobas) || !fs::exists(lumokeys) || !fs::exists(bwbasic))
        GTEST_SKIP() << "lumobas, lumokeys or bwbasic is missing";
    const struct {
        const char* what;
        std::size_t steps;
        Lines after;  // the marker line and what follows it
    } cases[] = {
        {"blanks skipped, commas", 8, {"#0", "  12.5", "1,2", " -3.25,", "7", "8"}},
        {"100 steps and a short marker: D/ alone", 100, {"#0", "4", "5", "6"}},
        {"100 steps and a long marker: all six", 100, {"#1", "1", "2", "3", "4", "5", "6"}},
        {"the file ends after two", 8, {"#0", "1", "-2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string card = card_bytes(printing_program(c.steps), c.after);
        const Lines printed = calculator_reading(card);
        ASSERT_EQ(printed.size(), 6u);
        EXPECT_EQ(translation_reading(card), printed);
    }
}

}  // namespace
}  // namespace lumo
