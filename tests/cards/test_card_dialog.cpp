// The card dialog worked through scripted PC keys: the card number rules, the screens it
// shows while it waits, the missing card, and what it leaves behind.
#include <functional>

#include "card_fixture.hpp"
#include "cards/cards.hpp"
#include "screen/screen.hpp"

namespace lumo::testing {
namespace {

using lumo::testing::PrintTo;

struct NumberCase {
    const char* name;
    // One element for each key press, the ending key included; the arrow keys are two-byte codes
    // that count as one press.
    std::vector<std::string> keys;
    int number;
};

class CardNumber : public CardTest, public ::testing::WithParamInterface<NumberCase> {};

// The queue must be empty afterwards: the field has to take the keys up to the ending one and stop
// there, without asking once more or leaving a key behind.
TEST_P(CardNumber, IsReadFromTheField) {
    for (const auto& k : GetParam().keys) pf.push_key(k);
    EXPECT_EQ(ask_card_number(m, "LETTURA SCHEDA"), GetParam().number);
    EXPECT_TRUE(pf.keys.empty());
}

const std::string enter = "\r";

// A negative number starts the field afresh: in AsksUntilInRange -99 and -2 are both turned down,
// and the lone Enter that follows gives 0. With 1, 2, 3, 4 the field is full after three digits,
// so the 4 is dropped and the result is 123. Esc and the arrows end the input just as Enter does
// and keep what was typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, CardNumber,
    ::testing::Values(NumberCase{"Digit", {"5", enter}, 5},
                      NumberCase{"EmptyIsCardZero", {enter}, 0},
                      NumberCase{"LoneMinusIsZero", {"-", enter}, 0},
                      NumberCase{"LonePlusIsZero", {"+", enter}, 0},
                      NumberCase{"MinusZero", {"-", "0", enter}, 0},
                      NumberCase{"NegativeAsksAgain", {"-", "1", enter, "7", enter}, 7},
                      NumberCase{
                          "AsksUntilInRange", {"-", "9", "9", enter, "-", "2", enter, enter}, 0},
                      NumberCase{"Highest", {"9", "9", "9", enter}, 999},
                      NumberCase{"FourthDigitRefused", {"1", "2", "3", "4", enter}, 123},
                      NumberCase{"LeadingZeros", {"0", "0", "7", enter}, 7},
                      NumberCase{"EscKeepsText", {"4", "2", "\x1b"}, 42},
                      NumberCase{"UpArrowEnds", {"3", two_byte_key(scan_up)}, 3},
                      NumberCase{"DownArrowEnds", {"3", two_byte_key(scan_down)}, 3}),
    CaseName());

// One digit without an ending key leaves the field waiting. This fixture sets no refill, so the
// empty queue shows up as InputExhausted and not as card 4.
TEST_F(CardTest, NumberWaitsForKeys) {
    pf.push_key("4");
    EXPECT_THROW(ask_card_number(m, "LETTURA SCHEDA"), InputExhausted);
}

// Runs `actions` one by one each time the dialog waits for a key with none queued.
class DialogTest : public CardTest {
  protected:
    // Each action sees the screen as it stands at one wait of the dialog, checks it, and queues
    // the keys that carry the dialog to its next wait. Tests fill the list before they call
    // card_operation.
    std::vector<std::function<void()>> actions;
    // Index of the next action and so also the number already run; tests compare it with the
    // expected count to prove that every check inside the actions took place.
    std::size_t next_action = 0;
    std::array<std::uint8_t, screen_bytes> before{};

    // Each screen cell is two bytes, the character and then its attribute. The letters run from a
    // to z over and over on attribute 0x71, so a cell that is restored wrongly or to the wrong
    // place shows up in the comparison with before.
    void SetUp() override {
        CardTest::SetUp();
        for (int i = 0; i < screen_bytes; i += 2) {
            pf.video[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>('a' + (i / 2) % 26);
            pf.video[static_cast<std::size_t>(i) + 1] = 0x71;
        }
        before = pf.video;
        // Returning false says that the script is over, and the waiting dialog then ends in
        // InputExhausted. The index moves on before the action runs, so an action cannot be
        // started twice.
        pf.refill = [this] {
            if (next_action == actions.size()) return false;
            actions[next_action++]();
            return true;
        };
        mouse_show(m);
    }
    std::string chars(int r, int c, int n) const {
        std::string s;
        for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(pf.char_at(r, c + i)));
        return s;
    }
    // For use after card_operation has returned or thrown. It compares the whole video memory with
    // the picture taken in SetUp, so a test that draws outside the dialog itself cannot use it.
    void expect_left_clean() {
        EXPECT_EQ(pf.video, before) << "the screen comes back";
        EXPECT_FALSE(std::filesystem::exists("lumo.$$$"));
        EXPECT_TRUE(pf.mouse.cursor_shown());
        EXPECT_TRUE(pf.keys.empty());
    }
};

// The first action runs while the number field waits, the second while the message about the
// missing card waits for a key. Card 5 does not exist because schede/ starts out empty.
TEST_F(DialogTest, ReadingShowsTheDialogAndTheMissingCard) {
    set_switches("OFF", "OFF");
    put_steps(1, {"A+", "S"});
    m.highest_step = 2;
    m.step_pointer = 9;
    // A full copy of the machine, taken after the setup above, to show that a missing card leaves
    // steps and registers as they were.
    auto state = m;
    actions = {[&] {
                   EXPECT_EQ(chars(14, 24, 30), "  LETTURA SCHEDA" + std::string(14, ' '));
                   EXPECT_EQ(chars(16, 26, 26), "Num. scheda: ___ [001-999]");
                   EXPECT_EQ(chars(1, 36, 22), std::string(22, '\xCD')) << "card picture";
                   // Attribute 7 must reach up to column 75 and stop there: column 76 still has
                   // the 0x71 of the backdrop.
                   for (int c = 61; c <= 75; ++c) EXPECT_EQ(pf.attr_at(2, c), 7) << c;
                   EXPECT_EQ(pf.attr_at(2, 76), 0x71);
                   pf.push_keys("5\r");
               },
               [&] {
                   EXPECT_EQ(chars(16, 26, 26), " SCHEDA NON ESISTENTE !   ");
                   EXPECT_EQ(chars(14, 26, 14), "LETTURA SCHEDA");
                   pf.push_key("q");
               }};
    card_operation(m);
    EXPECT_EQ(next_action, 2u);
    expect_left_clean();
    EXPECT_EQ(m.steps, state.steps);
    EXPECT_EQ(m.reg, state.reg);
    EXPECT_EQ(m.highest_step, 2);
    EXPECT_EQ(m.step_pointer, 9);
}

// The question is asked again in the field only: the prompt is not written again.
TEST_F(DialogTest, NegativeNumberAsksAgainInTheField) {
    set_switches("OFF", "OFF");
    put_file("schede/lumocard.006", crlf({"S", "#0"}));
    actions = {[&] {
                   // Puts a Q over the N of the prompt while the field waits. If the prompt were
                   // written again after -1, the N would be back at the second wait.
                   pf.put_cell(16, 26, 'Q', 0x17);
                   pf.push_keys("-1\r");
               },
               [&] {
                   EXPECT_EQ(chars(16, 26, 26), "Qum. scheda: ___ [001-999]");
                   pf.push_keys("6\r");
               }};
    card_operation(m);
    EXPECT_EQ(next_action, 2u);
    EXPECT_EQ(m.steps[1], "S");
    expect_left_clean();
}

// The end of a script inside the dialog still gives the screen back.
TEST_F(DialogTest, InputEndingInsideTheDialog) {
    // The 5 leads to the message about the missing card, which waits for a key when no action is
    // left. The exception passes through card_operation, and the screen, the mouse cursor and the
    // temporary file must be dealt with on the way out.
    set_switches("OFF", "OFF");
    actions = {[&] { pf.push_keys("5\r"); }};
    EXPECT_THROW(card_operation(m), InputExhausted);
    expect_left_clean();
}

// Click and key are queued in the same action: an ignored click leaves the message waiting, and
// with no third action the input would run out there without the q.
TEST_F(DialogTest, MissingCardIgnoresClicks) {
    set_switches("OFF", "OFF");
    actions = {[&] { pf.push_keys("5\r"); },
               [&] {
                   pf.click(16, 30);
                   pf.push_key("q");
               }};
    card_operation(m);
    EXPECT_EQ(next_action, 2u);
    EXPECT_EQ(pf.video, before);
}

// Clicks on the dialog's box fall on machine keys under it: none is kept for the machine.
TEST_F(DialogTest, ClicksOnTheDialogAreNotKeptForTheMachine) {
    set_switches("OFF", "OFF");
    actions = {[&] {
                   // Press and release are both made, at two places in row 16, before the number
                   // is typed; a press still waiting after the dialog would reach the machine as a
                   // key of its own.
                   for (int col : {30, 40}) {
                       pf.mouse.move_to_cell(16, col);
                       pf.mouse.press(mouse_left);
                       pf.mouse.release(mouse_left);
                   }
                   pf.push_keys("5\r");
               },
               [&] { pf.push_key("q"); }};
    card_operation(m);
    EXPECT_FALSE(pf.mouse.press_waiting());
}

TEST_F(DialogTest, WritingAFullCard) {
    set_switches("ON", "OFF");
    put_steps(1, {"+", "S"});
    // These two values do not fit the two steps in memory. Writing the card works them out anew
    // from the steps: highest_step becomes 2, long_program becomes false, and the card gets the
    // short marker #0 with six registers.
    m.highest_step = 60;
    m.long_program = true;
    actions = {[&] {
        EXPECT_EQ(chars(14, 26, 16), "SCRITTURA SCHEDA");
        pf.push_keys("1\r");
    }};
    card_operation(m);
    expect_left_clean();
    EXPECT_EQ(file_bytes("schede/lumocard.001"),
              crlf({"+", "S", "#0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(m.highest_step, 2);
    EXPECT_FALSE(m.long_program);
    EXPECT_EQ(m.step_pointer, 1);
    EXPECT_EQ(m.record_switch, "ON");
}

// The empty field means card 0. With the program switch ON its 49 lines go to steps 72 to 120,
// since 120 - 72 + 1 = 49, and step 1 keeps its x. The pointer ends on 72, the first step that was
// read.
TEST_F(DialogTest, ReadingAHalfCardOnEmptyField) {
    put_file("schede/lumocard.000", crlf(numbered_steps(49)));
    set_switches("OFF", "ON");
    put_steps(1, {"x"});
    m.long_program = true;
    actions = {[&] { pf.push_key("\r"); }};
    card_operation(m);
    expect_left_clean();
    EXPECT_EQ(steps(72, 120), numbered_steps(49));
    EXPECT_EQ(m.steps[1], "x");
    EXPECT_EQ(m.highest_step, 120);
    EXPECT_FALSE(m.long_program);
    EXPECT_EQ(m.step_pointer, 72);
}

}  // namespace
}  // namespace lumo::testing
