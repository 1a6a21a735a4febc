// Clicks made on the memory screen and the help pages stay with them: none is left queued for
// the machine when they close, and a click made while a page turns does not turn the next.
#include "aux_fixture.hpp"
#include "screen/aux_screens.hpp"

namespace lumo::testing {
namespace {

// Presses that reach the mouse driver together, as a terminal delivers a burst of clicks.
void burst(HeadlessPlatform& pf, const std::vector<std::pair<int, int>>& cells) {
    for (const auto& [row, col] : cells) {
        pf.mouse.move_to_cell(row, col);
        pf.mouse.press(mouse_left);
        pf.mouse.release(mouse_left);
    }
}

void put_help_pages() {
    for (int k = 1; k <= 7; ++k) {
        Screen s = plain_screen(' ', 0x1E);
        put_cell(s, 10, 10, static_cast<std::uint8_t>('0' + k));
        if (k < 7) put_cell(s, 25, 80, 25);
        put_picture("schermi/lumohlp" + std::to_string(k) + ".bld", s);
    }
}

struct LeftOverCase {
    const char* name;
    void (*show)(Machine&);
};

const LeftOverCase left_over_cases[] = {
    {"memory screen", show_memory_screen},
    {"help pages", show_help},
};

TEST_F(AuxTest, ClicksLeftOverAreNotKeptForTheMachine) {
    put_picture("schermi/lumomem.bld", plain_screen('.', 0x17));
    put_help_pages();
    for (const auto& c : left_over_cases) {
        SCOPED_TRACE(c.name);
        actions = {[&] {
            burst(pf, {{10, 10}, {12, 40}});
            pf.push_key("q");  // closes before the clicks are looked at
        }};
        next_action = 0;
        c.show(m);
        EXPECT_EQ(next_action, 1u);
        EXPECT_FALSE(pf.mouse.press_waiting());
        expect_main_screen_back();
    }
}

TEST_F(AuxTest, AClickWhileAPageTurnsDoesNotTurnTheNext) {
    put_help_pages();
    std::string pages;
    actions = {[&] {
                   burst(pf, {{25, 80}, {25, 80}});
               },
               [&] {
                   pages += static_cast<char>(pf.char_at(10, 10));
                   pf.push_key("q");
               }};
    show_help(m);
    EXPECT_EQ(pages, "2");
}

}  // namespace
}  // namespace lumo::testing
