// A listing pasted into the terminal (tmux paste-buffer -p, bracketed as the program asked):
// the README's example program goes in with REG on, step by step as keyed, and runs; a
// line that is no step stops the paste; with REG off a pasted number is keyed. Bracketed
// paste is asked for in screen mode and put back when the program ends, however it ends.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/cp437.hpp"
#include "tests/e2e/e2e_support.hpp"

namespace lumo::e2e {
namespace {

// The README's example listing: the fenced block that follows the line naming prova.lst.
std::vector<std::string> readme_listing() {
    std::ifstream in(std::string(LUMO_SOURCE_DIR) + "/README.md");
    std::vector<std::string> lines;
    bool named = false, in_block = false;
    for (std::string line; std::getline(in, line);) {
        if (!named) {
            named = line.find("prova.lst") != std::string::npos;
        } else if (!in_block) {
            in_block = line.rfind("```", 0) == 0;
        } else if (line.rfind("```", 0) == 0) {
            return lines;
        } else {
            lines.push_back(line);
        }
    }
    ADD_FAILURE() << "README.md: no fenced listing after the line that names prova.lst";
    return {};
}

void switch_reg(Session& s, const char* to) {
    s.key("F7");
    s.wait_for(std::string("REG ") + to,
               [to](const ScreenCells& c) { return c.text(14, 39, 3).rfind(to, 0) == 0; });
}

TEST(Paste, TheReadmesListingGoesInAsKeyedAndRuns) {
    LUMO_E2E_REQUIRE_TMUX();
    const std::vector<std::string> listing = readme_listing();
    ASSERT_EQ(listing, (std::vector<std::string>{"S", "AV", "+", "A♦", "S", "V"}));
    Session s(Program::lumosim);
    wait_for_machine(s);
    switch_reg(s, "ON");
    std::string text;
    for (const std::string& line : listing) text += line + "\n";
    s.paste(text);
    s.wait_for("the six steps", tape_row_14_is("006   V"));
    switch_reg(s, "OFF");
    s.type("5");
    s.key("v");
    // Keys typed while the program runs are dropped: the next number waits for its stop.
    const auto first_sum = tape_row_14_is(std::string(20, ' ') + "5.00  A" + key_diamond);
    s.wait_for("the first sum, the program stopped", [&](const ScreenCells& c) {
        return first_sum(c) && ready_light_is(c, ready_bright);
    });
    s.type("7");
    s.key("s");
    s.wait_for("the second sum", tape_row_14_is(std::string(19, ' ') + "12.00  A" + key_diamond));
    std::vector<std::string> recorded;
    for (std::size_t i = 0; i < listing.size(); ++i) {
        std::string number = "00" + std::to_string(i + 1);
        std::string step = utf8_to_cp437(listing[i]);
        recorded.push_back(tape_line(number + std::string(step.size() == 1 ? "   " : "  ") + step));
    }
    std::vector<std::string> printed = lines_of(s.folder().read("lumo.prn"));
    printed.resize(recorded.size());
    EXPECT_EQ(printed, recorded);
}

TEST(Paste, ALineThatIsNoStepStopsItWithABeepAndTheStep) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    wait_for_machine(s);
    switch_reg(s, "ON");
    s.paste("AV\n+\nA+B\nV\n");
    ScreenCells c = s.wait_for("the step named", tape_row_14_is("incolla: passo 003 errato"));
    EXPECT_TRUE(tape_ink_is(c, 14, red_on_grey, s.mouse()));
    EXPECT_EQ(tape_text(c, 13), tape_line("002   +"));
    EXPECT_EQ(lines_of(s.folder().read("lumo.prn")),
              (std::vector<std::string>{tape_line("001  AV"), tape_line("002   +")}));
}

TEST(Paste, WithRegOffANumberIsKeyed) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    wait_for_machine(s);
    s.paste("12.5");
    s.wait_for("the number in red", tape_row_14_is(" 12.5"));
    s.key("+");
    s.wait_for("added", tape_row_14_is("12.5   +"));
}

// After the program, the terminal takes a paste as typing again: the shell that runs the
// test's program echoes it plain, with no paste marks around it.
TEST(Paste, BracketedPasteIsPutBackWhenTheProgramEnds) {
    LUMO_E2E_REQUIRE_TMUX();
    for (const char* ending : {"F10", "signal"}) {
        SCOPED_TRACE(ending);
        Session s(Program::lumosim);
        wait_for_machine(s);
        if (std::string(ending) == "F10")
            s.key("F10");
        else
            s.signal(SIGTERM);
        s.wait_for_exit();
        s.paste("zq7");
        std::string shown;
        for (int i = 0; i < 50 && shown.find("zq7") == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            shown = s.text_dump();
        }
        EXPECT_NE(shown.find("zq7"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("200~"), std::string::npos) << shown;
    }
}

}  // namespace
}  // namespace lumo::e2e
