// Whole screens of the real machine folder (pictures, map) as a user sees them: the machine at
// start, after a calculation, the memory screen, a help page and the card dialog, compared
// with tests/core/golden/screens/<name>.txt: the characters as UTF-8, then the foreground and
// the background colour of every cell as one hexadecimal digit each, a layer of 25 rows apiece.
// LUMO_UPDATE_GOLDEN=1 rewrites the files (review the diff before committing it).
#include <cstdlib>
#include <functional>

#include "core_fixture.hpp"

namespace lumo::testing {
namespace {

std::string screen_layers(const Platform& pf) {
    static const char hex[] = "0123456789abcdef";
    std::string chars = "# characters\n", fg = "# foreground\n", bg = "# background\n";
    for (int row = 1; row <= screen_rows; ++row) {
        std::string text;
        for (int col = 1; col <= screen_cols; ++col) {
            text += static_cast<char>(pf.char_at(row, col));
            fg += hex[pf.attr_at(row, col) & 0x0F];
            bg += hex[pf.attr_at(row, col) >> 4];
        }
        chars += cp437_to_utf8(text) + "\n";
        fg += "\n";
        bg += "\n";
    }
    return chars + fg + bg;
}

struct GoldenScreen {
    const char* name;
    std::string keys;        // pressed after start-up (UTF-8)
    std::string close_with;  // for a screen that waits: the PC key that closes it
};
void PrintTo(const GoldenScreen& c, std::ostream* os) {
    *os << c.name;
}

// The machine started in a copy of the built machine folder with the default settings.
class GoldenScreens : public ::testing::TestWithParam<GoldenScreen> {
  protected:
    HeadlessPlatform pf;
    Machine m;
    WorkFolder work;

    void SetUp() override {
        work.enter("lumo_screens");
        fs::copy(fs::path(LUMO_MACHINE_DIR) / "schermi", "schermi", fs::copy_options::recursive);
        fs::copy_file(fs::path(LUMO_MACHINE_DIR) / "lumo.asc", "lumo.asc");
        fs::create_directory("schede");
        put_file("lumo.inf", " 2 \r\nOFF\r\nOFF\r\nUNLOCK\r\n");
        start_up(m, pf);
    }
    void TearDown() override {
        check_faults(m, {});
        release_machine(m);
        work.leave();
    }
};

TEST_P(GoldenScreens, MatchTheirGoldenFile) {
    const GoldenScreen& c = GetParam();
    std::string shown;
    // A screen that waits for input is taken as it first waits, then closed; what it shows
    // after that (the missing card 000 of an empty answer, say) is closed by any key.
    int closings = 0;
    pf.refill = [&] {
        if (c.close_with.empty() || closings++ > 3) return false;
        if (shown.empty()) shown = screen_layers(pf);
        pf.push_key(closings == 1 ? c.close_with : "a");
        return true;
    };
    for (char key : utf8_to_cp437(c.keys)) dispatch_key_recovering(m, std::string(1, key));
    if (shown.empty()) shown = screen_layers(pf);
    fs::path golden = fs::path(LUMO_SOURCE_DIR) / "tests" / "core" / "golden" / "screens" /
                      (std::string(c.name) + ".txt");
    if (std::getenv("LUMO_UPDATE_GOLDEN")) {
        fs::create_directories(golden.parent_path());
        put_file(golden, shown);
        return;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden;
    EXPECT_EQ(shown, file_bytes(golden)) << golden;
}

INSTANTIATE_TEST_SUITE_P(Machine, GoldenScreens,
                         ::testing::Values(GoldenScreen{"start", "", ""},
                                           GoldenScreen{"calculation", "12.5+3x2√", ""},
                                           GoldenScreen{"memory_screen", "12.5+3x@", "a"},
                                           GoldenScreen{"help_page", "\\", "a"},
                                           GoldenScreen{"card_dialog", ";", "\x1b"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace lumo::testing
