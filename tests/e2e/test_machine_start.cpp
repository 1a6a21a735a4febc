// The machine as it first appears, in a window of exactly its size and in a larger one.
#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.hpp"

namespace lumo::e2e {
namespace {

struct WindowCase {
    const char* name;
    int rows, cols;
};

const WindowCase windows[] = {
    {"exact_80x25", 25, 80},
    {"larger_100x31", 31, 100},
};

class MachineAppears : public ::testing::TestWithParam<WindowCase> {};

TEST_P(MachineAppears, AsThePictureWithStatusLineLightsAndTimer) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim, GetParam().rows, GetParam().cols);
    ScreenCells c = wait_for_machine(s);

    // Every cell the program does not write itself is the picture's.
    CellPos m = s.mouse();
    std::vector<std::string> diffs =
        picture_differences(c, s.folder().machine() / "schermi" / "lumo.bld",
                            {{1, 14, 7, 34},  // tape
                             {14, 14, 39, 41},
                             {14, 14, 45, 47},
                             {14, 14, 52, 55},  // switch texts
                             {14, 14, 59, 70},  // lights
                             {20, 20, 59, 60},  // decimal setting
                             {25, 25, 60, 79},  // timer
                             {m.row, m.row, m.col, m.col}});
    EXPECT_TRUE(diffs.empty()) << diffs.size()
                               << " cells differ from the picture, first: " << diffs.front();

    // The settings of the fresh folder: decimal setting 2, switches OFF, OFF, UNLOCK.
    EXPECT_EQ(c.text(14, 39, 3), "OFF");
    EXPECT_EQ(c.text(14, 45, 3), "OFF");
    EXPECT_EQ(c.text(14, 52, 4), "UNLO");
    EXPECT_TRUE(attrs_are(c, 14, 39, 3, 0x0F) && attrs_are(c, 14, 52, 4, 0x0F));
    EXPECT_EQ(c.text(20, 59, 2), " 2");
    EXPECT_TRUE(attrs_are(c, 20, 59, 2, 0x0F));
    EXPECT_TRUE(ready_light_is(c, ready_bright));
    EXPECT_EQ(c.text(25, 60, 20), "Timer          0.000");
    EXPECT_TRUE(attrs_are(c, 25, 60, 20, 0x3F));
    for (int row = 1; row <= 14; ++row) {
        EXPECT_EQ(tape_text(c, row), std::string(28, ' ')) << "tape row " << row;
        EXPECT_TRUE(tape_ink_is(c, row, black_on_grey, m)) << "tape row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, MachineAppears, ::testing::ValuesIn(windows),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace lumo::e2e
