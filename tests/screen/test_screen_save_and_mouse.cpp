// The screen save around an auxiliary screen, seen from the mouse driver: what the screen and
// lumo.$$$ hold at the moment the cursor is hidden and shown again, and a save over a file
// left from before.
#include <array>
#include <filesystem>
#include <vector>

#include "screen_fixture.hpp"

namespace lumo::testing {
namespace {

// Notes, at every hide and show, whether lumo.$$$ exists and what screen memory holds.
class WatchingPlatform : public HeadlessPlatform {
  public:
    struct Seen {
        int function;
        bool save_file;
        std::array<std::uint8_t, screen_bytes> video;
    };
    std::vector<Seen> seen;

    void mouse_interrupt(int& ax, int& bx, int& cx, int& dx) override {
        if (ax == 1 || ax == 2) seen.push_back({ax, std::filesystem::exists("lumo.$$$"), video});
        HeadlessPlatform::mouse_interrupt(ax, bx, cx, dx);
    }
};

class ScreenSave : public ScreenTest {
  protected:
    WatchingPlatform watch;
    void SetUp() override {
        ScreenTest::SetUp();
        m.pf = &watch;
        mouse_reset(m);
        mouse_show(m);
        watch.seen.clear();
    }
    void fill(std::uint8_t ch) {
        for (std::size_t i = 0; i < watch.video.size(); i += 2) watch.video[i] = ch;
    }
};

TEST_F(ScreenSave, HidesTheCursorBeforeWritingAndShowsItOnlyOnTheRestoredScreen) {
    fill('S');
    auto saved = watch.video;
    save_screen(m);
    ASSERT_EQ(watch.seen.size(), 1u);
    EXPECT_EQ(watch.seen[0].function, 2);
    EXPECT_FALSE(watch.seen[0].save_file) << "the cursor is hidden before the screen is written";

    fill('X');  // the auxiliary screen, worked with the mouse, which is hidden again at its end
    mouse_show(m);
    mouse_hide(m);
    watch.seen.clear();
    restore_screen(m);
    ASSERT_EQ(watch.seen.size(), 1u) << "restore shows the cursor and hides nothing";
    EXPECT_EQ(watch.seen[0].function, 1);
    EXPECT_FALSE(watch.seen[0].save_file) << "lumo.$$$ is deleted before the cursor comes back";
    EXPECT_EQ(watch.seen[0].video, saved) << "the cursor comes back on the restored screen";
    EXPECT_TRUE(watch.mouse.cursor_shown());
}

struct StaleFile {
    const char* name;
    std::string bytes;
};

class SaveOverStaleFile : public ScreenTest, public ::testing::WithParamInterface<StaleFile> {};

TEST_P(SaveOverStaleFile, ReplacesItWhole) {
    put_file("lumo.$$$", GetParam().bytes);
    fill_pattern();
    save_screen(m);
    std::string expected("\xFD\x00\xB8\x00\x00\xA0\x0F", 7);
    expected.append(pf.video.begin(), pf.video.end());
    EXPECT_EQ(file_bytes("lumo.$$$"), expected);
    auto shown = pf.video;
    pf.cls();
    restore_screen(m);
    EXPECT_EQ(pf.video, shown);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveOverStaleFile,
    ::testing::Values(StaleFile{"shorter", "old"}, StaleFile{"longer", std::string(9000, '\x1A')},
                      StaleFile{"an_old_screen", std::string("\xFD\x00\xB8\x00\x00\xA0\x0F", 7) +
                                                     std::string(4000, 'O')}),
    CaseName());

}  // namespace
}  // namespace lumo::testing
