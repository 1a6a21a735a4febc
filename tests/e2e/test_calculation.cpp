// A short calculation clicked on the picture's keys: the entry in red, the operand and
// result lines in black on the tape and in lumo.prn, and the registers on the memory screen.
#include <gtest/gtest.h>

#include <thread>

#include "tests/e2e/e2e_support.hpp"

namespace lumo::e2e {
namespace {

TEST(Calculation, KeyedOnThePictureGoesToTapePrintFileAndRegisters) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    wait_for_machine(s);

    auto tape_row_14_is = [](std::string text) {
        return [text](const ScreenCells& c) { return tape_text(c, 14) == tape_line(text); };
    };
    s.click('1', tape_row_14_is(" 1    "));
    s.click('2', tape_row_14_is(" 12    "));
    s.click('.', tape_row_14_is(" 12.    "));
    s.click('5', tape_row_14_is(" 12.5    "));
    s.click('+', tape_row_14_is("12.5   +"));
    s.click('3', tape_row_14_is(" 3    "));
    const std::string product_line = std::string(19, ' ') + "37.50  A" + key_diamond;
    s.click('x', tape_row_14_is(product_line));
    ScreenCells c = s.screen();

    struct TapeRow {
        int row;
        std::string text;
        std::uint8_t ink;
    };
    const TapeRow rows[] = {
        {10, " 12.5    ", red_on_grey},    {11, "12.5   +", black_on_grey},
        {12, " 3    ", red_on_grey},       {13, " 3   x", black_on_grey},
        {14, product_line, black_on_grey},
    };
    for (const TapeRow& r : rows) {
        EXPECT_EQ(tape_text(c, r.row), tape_line(r.text)) << "tape row " << r.row;
        EXPECT_TRUE(tape_ink_is(c, r.row, r.ink, s.mouse())) << "ink of tape row " << r.row;
    }
    for (int row = 1; row <= 9; ++row) EXPECT_EQ(tape_text(c, row), std::string(28, ' '));

    // "+" leaves M canonical (the sum rewrites its operands), "x" leaves the keyed " 3".
    // Only the black lines reach the print file, whole 28-character lines.
    EXPECT_EQ(lines_of(s.folder().read("lumo.prn")),
              (std::vector<std::string>{tape_line("12.5   +"), tape_line(" 3   x"),
                                        tape_line(product_line)}));

    // The memory screen shows M, A and R; any key closes it and the machine comes back.
    s.click('@', [](const ScreenCells& m) { return m.text(5, 10, 5) == "37.50"; });
    c = s.screen();
    EXPECT_EQ(c.text(3, 10, 22), " 3" + std::string(20, ' '));
    EXPECT_EQ(c.text(5, 10, 22), "37.50" + std::string(17, ' '));
    EXPECT_EQ(c.text(7, 10, 4), "37.5") << "R holds the full product";
    EXPECT_TRUE(attrs_are(c, 3, 10, 22, 0x1F));
    s.type("q");
    c = s.wait_for("the machine again", [&](const ScreenCells& m) {
        return tape_text(m, 14) == tape_line(product_line) && timer_shown(m);
    });
    EXPECT_EQ(tape_text(c, 11), tape_line("12.5   +"));
    EXPECT_FALSE(s.folder().exists("lumo.$$$")) << "the screen save is deleted";
}

// The button held on a digit: the machine takes the key again after every end-of-key pause.
TEST(Calculation, AKeyHeldDownRepeatsEveryPause) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    wait_for_machine(s);
    CellPos seven = s.keys().cell_of('7');
    s.press(seven);
    s.wait_for("the digit repeated",
               [](const ScreenCells& c) { return tape_text(c, 14) == tape_line(" 77    "); });
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    s.release(seven);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::string entry = tape_text(s.screen(), 14);
    std::size_t sevens = entry.find_first_not_of('7', 1) - 1;
    // About a second held: three or four keys, never one per poll of the mouse.
    EXPECT_GE(sevens, 3u) << entry;
    EXPECT_LE(sevens, 5u) << entry;
    EXPECT_EQ(entry, tape_line(" " + std::string(sevens, '7') + "    "));
}

// The command that clears the print files: blank paper, an empty lumo.prn, and printing
// goes on into the new file.
TEST(Calculation, ClearingThePrintFilesBlanksTheTapeAndEmptiesLumoPrn) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    wait_for_machine(s);
    auto tape_row_14_is = [](std::string text) {
        return [text](const ScreenCells& c) { return tape_text(c, 14) == tape_line(text); };
    };
    s.click('4', tape_row_14_is(" 4    "));
    s.click('+', tape_row_14_is("4   +"));
    ASSERT_EQ(lines_of(s.folder().read("lumo.prn")),
              (std::vector<std::string>{tape_line("4   +")}));
    s.click(
        '\x9C',
        [](const ScreenCells& c) {
            for (int row = 1; row <= 14; ++row)
                if (tape_text(c, row) != std::string(28, ' ')) return false;
            return true;
        },
        "blank paper");
    EXPECT_TRUE(s.folder().exists("lumo.prn"));
    EXPECT_EQ(s.folder().read("lumo.prn"), "");
    s.click('+', tape_row_14_is("4   +"));
    EXPECT_EQ(lines_of(s.folder().read("lumo.prn")),
              (std::vector<std::string>{tape_line("4   +")}));
}

}  // namespace
}  // namespace lumo::e2e
