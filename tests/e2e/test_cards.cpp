// Program cards through the card dialog: written with the record switch on, read back after
// the program was emptied, and a missing card.
#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.hpp"

namespace lumo::e2e {
namespace {

auto dialog_titled(const std::string& title) {
    return [title](const ScreenCells& c) {
        return c.text(14, 26, static_cast<int>(title.size())) == title &&
               c.text(16, 26, 12) == "Num. scheda:" && c.text(16, 43, 9) == "[001-999]";
    };
}

// The dialog's frame (character 179 down its left side) is gone.
bool dialog_closed(const ScreenCells& c) {
    return c.at(16, 24).ch != 179 && timer_shown(c);
}

// Types a card number in the open dialog and waits until the machine is back.
void answer_card_number(Session& s, const std::string& number) {
    s.type(number);
    s.wait_for("the typed card number", [&](const ScreenCells& c) {
        return c.text(16, 39, static_cast<int>(number.size())) == number;
    });
    s.key("Enter");
}

TEST(Cards, WrittenReadBackAfterAResetAndRunAgain) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    wait_for_machine(s);
    s.click('r', [](const ScreenCells& c) { return c.text(14, 39, 3) == "ON "; });
    s.click_blind('A');
    s.click('V', tape_row_14_is("001  AV "));
    s.click('+', tape_row_14_is("002   + "));
    s.click('V', tape_row_14_is("003   V "));

    s.click(';', dialog_titled("SCRITTURA SCHEDA"), "the card dialog for writing");
    answer_card_number(s, "1");
    s.wait_for("the machine after writing", dialog_closed);
    const std::vector<std::string> card = {"AV", "+", "V", "#0", "0", "0", "0", "0", "0", "0"};
    EXPECT_EQ(lines_of(s.folder().read("schede/lumocard.001")), card);
    EXPECT_FALSE(s.folder().exists("lumo.$$$"));

    // Emptied: the jump finds no reference point and lights the error light.
    s.click('r', [](const ScreenCells& c) { return c.text(14, 39, 3) == "OFF"; });
    s.click('t');
    s.click_quick(
        'V', [](const ScreenCells& c) { return error_light_is(c, error_bright); },
        "the error light for a jump into an empty program");
    s.click('L', [](const ScreenCells& c) { return error_light_is(c, error_dim); });

    s.click(';', dialog_titled("LETTURA SCHEDA"), "the card dialog for reading");
    answer_card_number(s, "1");
    s.wait_for("the machine after reading", dialog_closed);

    // The card set the step pointer to 1: the listing shows the whole program.
    s.click('p', [](const ScreenCells& c) { return c.text(14, 45, 3) == "ON "; });
    s.click(key_diamond, tape_row_14_is("003   V"));
    ScreenCells c = s.screen();
    EXPECT_EQ(tape_text(c, 12), tape_line("001  AV"));
    EXPECT_EQ(tape_text(c, 13), tape_line("002   +"));
    s.click('p', [](const ScreenCells& now) { return now.text(14, 45, 3) == "OFF"; });

    s.click_quick('V', tape_row_14_is("V"));
    s.wait_for("the program running again",
               [](const ScreenCells& now) { return ready_light_is(now, ready_dim); });
    s.key("Escape");
    s.wait_for("the run stopped",
               [](const ScreenCells& now) { return ready_light_is(now, ready_bright); });
    std::vector<std::string> trace = lines_of(s.folder().read("lumodbg.prn"));
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace[0].substr(0, 12), "  2 --> +   ");
}

TEST(Cards, AMissingCardIsReportedAndChangesNothing) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    ScreenCells before = wait_for_machine(s);
    s.click(';', dialog_titled("LETTURA SCHEDA"), "the card dialog for reading");
    answer_card_number(s, "5");
    ScreenCells c = s.wait_for("the missing card message", [](const ScreenCells& now) {
        return now.text(16, 26, 24) == " SCHEDA NON ESISTENTE ! ";
    });
    EXPECT_TRUE(attrs_are(c, 16, 26, 24, 0x17));
    s.type("x");
    c = s.wait_for("the machine again", dialog_closed);
    EXPECT_FALSE(differs_outside(before, c, {s.mouse(), {11, 26}}))
        << "the screen comes back as it was; now:\n"
        << s.text_dump();
    EXPECT_FALSE(s.folder().exists("schede/lumocard.005"));
}

}  // namespace
}  // namespace lumo::e2e
