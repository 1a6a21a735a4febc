// Clicks on a map row longer than the screen: the cell under the mouse never lies past column
// 80, whatever the driver reports, so a longer row's extra characters are never keys.
#include "screen_fixture.hpp"

namespace lumo::testing {
namespace {

struct WideRowCase {
    int col;
    const char* key;
};

class WideMapRow : public ScreenTest, public ::testing::WithParamInterface<WideRowCase> {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        m.screen_map[5] = std::string(79, '.') + "Z" + "XYZW+";  // 85 characters
    }
};

TEST_P(WideMapRow, GivesNothingPastTheEightiethCharacter) {
    EXPECT_EQ(key_at(m, 5, GetParam().col), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Cells, WideMapRow,
                         ::testing::Values(WideRowCase{79, "."}, WideRowCase{80, "Z"},
                                           WideRowCase{81, ""}, WideRowCase{85, ""},
                                           WideRowCase{86, ""}));

// The driver's far right edge (x = 639) rounds to column 81: a click there gives no key even
// though the map row goes on.
TEST_F(ScreenTest, AClickAtTheDriversRightEdgeGivesNoKeyFromALongerMapRow) {
    m.screen_map[1] = std::string(80, '.') + "9";
    mouse_reset(m);
    int ax = 4, bx = 0, cx = 639, dx = 0;
    mouse_call(m, ax, bx, cx, dx);
    MouseStatus s = mouse_status(m);
    ASSERT_EQ(s.col, 81);
    EXPECT_EQ(key_at(m, s.row, s.col), "");
}

}  // namespace
}  // namespace lumo::testing
