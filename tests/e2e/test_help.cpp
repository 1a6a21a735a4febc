// The help pages: opened from the command panel or F1, turned with the arrows in the
// right-hand corners or the page keys, closed at the close spot or with another key.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/e2e/e2e_support.hpp"

namespace lumo::e2e {
namespace {

const CellPos next_page{25, 80}, previous_page{2, 80}, close_spot{1, 79};

// Whether the screen shows help page k (the mouse cursor's cell aside), in Italian or English.
Session::Condition help_page(Session& s, int k, const char* language = "") {
    fs::path file =
        s.folder().machine() / "schermi" / ("lumohlp" + std::to_string(k) + language + ".bld");
    return [&s, file](const ScreenCells& c) {
        CellPos m = s.mouse();
        return picture_differences(c, file, {{m.row, m.row, m.col, m.col}}).empty();
    };
}

void click_corner(Session& s, CellPos at, int expected_page) {
    s.click_quick_at(at, help_page(s, expected_page), "help page " + std::to_string(expected_page));
}

TEST(HelpPages, TurnForwardToTheLastAndBackAndClose) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    ScreenCells machine = wait_for_machine(s);
    s.click('\\', help_page(s, 1), "help page 1");
    for (int k = 2; k <= 7; ++k) click_corner(s, next_page, k);
    click_corner(s, next_page, 7);  // the last page stays
    click_corner(s, previous_page, 6);
    click_corner(s, previous_page, 5);
    s.click_quick_at(close_spot, timer_shown, "the machine again");
    ScreenCells c = s.screen();
    EXPECT_FALSE(differs_outside(machine, c, {{11, 26}, s.keys().cell_of('\\'), close_spot}))
        << "the machine comes back as it was; now:\n"
        << s.text_dump();
    EXPECT_FALSE(s.folder().exists("lumo.$$$"));
}

TEST(HelpPages, TheFirstPageStaysAndAKeyCloses) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    wait_for_machine(s);
    s.click('\\', help_page(s, 1), "help page 1");
    click_corner(s, previous_page, 1);
    s.type("q");
    s.wait_for("the machine again", timer_shown);
}

TEST(HelpPages, AKeyTypedOnTheIdleMachineDoesNotCloseThemLater) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    wait_for_machine(s);
    s.type("z");
    // Long enough for the idle machine to have the key; nothing shows it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    s.click('\\', help_page(s, 1), "help page 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(help_page(s, 1)(s.screen())) << "the stray key closed the help pages:\n"
                                             << s.text_dump();
    s.type("q");
    s.wait_for("the machine again", timer_shown);
}

// The keyboard alone: F1 opens, Page Down, Down and Space turn forward, Page Up and Left
// back, and another key closes.
TEST(HelpPages, TurnWithThePageKeys) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    wait_for_machine(s);
    s.key("F1");
    s.wait_for("help page 1", help_page(s, 1));
    const std::pair<const char*, int> turns[] = {{"NPage", 2}, {"Down", 3}, {"Space", 4},
                                                 {"PPage", 3}, {"Left", 2}, {"Right", 3}};
    for (auto [key, page] : turns) {
        s.key(key);
        s.wait_for(std::string("help page ") + std::to_string(page) + " after " + key,
                   help_page(s, page));
    }
    s.key("Escape");
    s.wait_for("the machine again", timer_shown);
}

// A user whose locale is English reads the help pages in English; the machine's picture and
// its own texts stay as they are. (The suite's LUMO_LANG=it is emptied, so the locale counts.)
TEST(HelpPages, InEnglishForAnEnglishLocale) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim, {{"LANG", "en_GB.UTF-8"}, {"LUMO_LANG", ""}});
    ScreenCells machine = wait_for_machine(s);
    EXPECT_EQ(machine.text(25, 60, 6), "Timer ");
    s.key("F1");
    s.wait_for("help page 1 in English", help_page(s, 1, ".en"));
    s.key("NPage");
    s.wait_for("help page 2 in English", help_page(s, 2, ".en"));
    s.key("Escape");
    s.wait_for("the machine again", timer_shown);
}

}  // namespace
}  // namespace lumo::e2e
