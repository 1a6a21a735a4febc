// Whole programs as a user keys them in from the machine's manual: the print file and the
// trace file they leave must match tests/core/golden/<name>.prn and <name>.dbg byte for byte.
// LUMO_UPDATE_GOLDEN=1 rewrites the files (review the diff before committing it).
#include <cstdlib>

#include "core_fixture.hpp"

namespace lumo::testing {
namespace {

struct GoldenProgram {
    const char* name;
    int setting;
    std::vector<std::string> keys;  // pressed in turn; a run started by a key goes to its end
};
using lumo::testing::PrintTo;

class GoldenPrograms : public CoreTest, public ::testing::WithParamInterface<GoldenProgram> {};

INSTANTIATE_TEST_SUITE_P(
    Manual, GoldenPrograms,
    ::testing::Values(
        // The sum 5 + 4 + 3 + 2 + 1 in C: a loop on B counted down by a constant 1 until A
        // is no longer above zero.
        GoldenProgram{"sum_loop", 0, {"r", "AV", "A/V", "C↓", "B+", "↨",  "C↑", "B↓", "A/↑", "D/↓",
                                      "-", "↨",  "B↑",  "B↓", "/V", "C♦", "S",  "r",  "5B↑", "V"}},
        // Square roots by hand at four decimals, the scaled remainder printed from R.
        GoldenProgram{"square_roots", 4, {"2√", "R♦", "16√", "R♦", "0.0625√", "A♦", "N9√"}},
        // 17 divided by 5 at setting 0: quotient in A, remainder in R; then 1 ÷ 3 at 6.
        GoldenProgram{
            "division_remainder", 0, {"17↓", "5÷", "R♦", "uuuuuu", "1↓", "3÷", "R♦", "/♦"}},
        // The area of a circle of radius B with pi as the program constant 3.1416, the
        // constant's steps first listed by A↑ with the program switch on.
        GoldenProgram{"program_constant",
                      4,
                      {"3.1416", "p",  "A↑",  "p", "r",  "AV", "B↓", "Bx",    "A/↑", "Rx",   "R↓",
                       "R+",     "R↓", "D/↨", "x", "A♦", "S",  "r",  "2.5B↑", "V",   "10B↑", "V"}},
        // A running total of numbers keyed while the program waits at its stop.
        GoldenProgram{"stop_for_input",
                      2,
                      {"r", "AV", "S", "C↓", "+", "C↨", "C♦", "V", "r", "V", "12", "S", "30", "S",
                       "7.5", "S", "t"}}),
    CaseName());

void compare_or_update(const std::string& actual, const fs::path& golden) {
    if (std::getenv("LUMO_UPDATE_GOLDEN")) {
        put_file(golden, actual);
        return;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden;
    EXPECT_EQ(actual, file_bytes(golden)) << golden;
}

TEST_P(GoldenPrograms, PrintAndTraceFiles) {
    const GoldenProgram& c = GetParam();
    set_setting(c.setting);
    for (const auto& k : c.keys) press(k);
    EXPECT_FALSE(m.running);
    fs::path golden = fs::path(LUMO_SOURCE_DIR) / "tests" / "core" / "golden";
    compare_or_update(print_file(), golden / (std::string(c.name) + ".prn"));
    compare_or_update(trace_file(), golden / (std::string(c.name) + ".dbg"));
}

}  // namespace
}  // namespace lumo::testing
