// Text pasted into the machine (a paste key of the platform, taken by the idle loop): with REG
// ON a listing, each line stored as the next step as keying it would, the first line that is
// no step stopping the paste with a beep and the step named in red on the tape; with REG OFF
// a number keyed as its digits.
#include "core_fixture.hpp"

namespace lumo::testing {
namespace {

// Every step of the notation, from its forms (UTF-8).
std::vector<std::string> notation_steps() {
    const std::vector<std::string> bare = {"+", "-", "x", "÷", "√", "↓", "↑", "*"};
    std::vector<std::string> lettered = bare;
    lettered.insert(lettered.end(), {"↨", "♦", "V", "W", "Y", "Z"});
    std::vector<std::string> steps = bare;
    for (const char* s : {"S", "RS", "M♦", "M↨", "V", "W", "Y", "Z"}) steps.push_back(s);
    for (const std::string& after : lettered) {
        steps.push_back("/" + after);
        for (char letter : std::string("ABCDEFR")) {
            steps.push_back(std::string(1, letter) + after);
            steps.push_back(std::string(1, letter) + "/" + after);
        }
    }
    return steps;
}

class Paste : public CoreTest {
  protected:
    // The paste as the terminal hands it over, taken by a pass of the idle loop.
    void paste(const std::string& utf8) {
        pf.push_key(paste_key(utf8));
        main_loop_pass(m);
        run();
    }
    std::vector<std::string> steps_from_one() const {
        std::vector<std::string> s;
        for (int n = 1; n <= step_count && !m.steps[static_cast<std::size_t>(n)].empty(); ++n)
            s.push_back(step(n));
        return s;
    }
};

TEST_F(Paste, EveryStepOfTheNotationIsOneAndKeyingStoresItAsItStands) {
    for (const std::string& s : notation_steps()) {
        const std::string bytes = utf8_to_cp437(s);
        EXPECT_TRUE(is_step_text(bytes)) << s;
        m.record_switch = "ON";
        m.step_pointer = 0;
        m.instruction_buffer.clear();
        for (char c : bytes) dispatch_key_without_pause(m, std::string(1, c));
        EXPECT_EQ(step(1), s) << "keyed as pasted";
        EXPECT_EQ(m.step_pointer, 1) << s;
    }
}

TEST_F(Paste, TextsThatAreNoStep) {
    // ♦ alone is stored as M♦, BS as S; a lower-case letter, a blank, four characters, the
    // card's marker line, an M form other than two, a register value.
    for (const char* s : {"",    "♦",    "↨",  "BS", "DS",   "/S", "M+",   "MV", "a+", "A", "B/",
                          "AB+", "A//V", " +", "+ ", "A/+x", "#0", "12.5", "L",  "N",  "O", "v"})
        EXPECT_FALSE(is_step_text(utf8_to_cp437(s))) << s;
}

TEST_F(Paste, AListingWithRegOnIsStoredAndPrintedAsKeyed) {
    press("r");
    paste("AV 'the loop starts here\r+   \r\rA♦\rS\rV\r");
    EXPECT_EQ(steps_from_one(), (std::vector<std::string>{"AV", "+", "A♦", "S", "V"}));
    const std::string recorded = tape("001  AV") + "\r\n" + tape("002   +") + "\r\n" +
                                 tape("003  A♦") + "\r\n" + tape("004   S") + "\r\n" +
                                 tape("005   V") + "\r\n";
    EXPECT_EQ(print_file(), recorded);
    EXPECT_EQ(pf.beeps, 0);
    // It runs as keyed: REG off, a number, V; the run stops at S.
    press("r5V");
    EXPECT_EQ(reg(reg_a), "5.00");
    EXPECT_EQ(print_file(),
              recorded + tape("V") + "\r\n" + tape(std::string(20, ' ') + "5.00  A♦") + "\r\n");
}

TEST_F(Paste, ALineThatIsNoStepStopsThePasteAndNamesTheStep) {
    press("r");
    paste("AV\n+\nA<>\nV\n");  // LF line ends are taken too
    EXPECT_EQ(steps_from_one(), (std::vector<std::string>{"AV", "+"}));
    EXPECT_EQ(pf.beeps, 1);
    EXPECT_EQ(tape_row(14), tape("incolla: passo 003 errato"));
    EXPECT_EQ(pf.attr_at(14, 7), 0x74) << "red on the paper";
    EXPECT_EQ(print_file().find("incolla"), std::string::npos) << "a red line is never printed";
    EXPECT_EQ(m.record_switch, "ON");
    // The next paste goes on at step 3.
    paste("A♦\rV");
    EXPECT_EQ(steps_from_one(), (std::vector<std::string>{"AV", "+", "A♦", "V"}));
}

TEST_F(Paste, ACardsBytesAndAPastedLetterBefore) {
    press("r");
    press("B");  // a letter clicked before the paste is no part of its first step
    paste("\xF6\r\xFB\rR\x04\r");
    EXPECT_EQ(steps_from_one(), (std::vector<std::string>{"÷", "√", "R♦"}));
}

TEST_F(Paste, PastThe120thStepRecordingStops) {
    press("r");
    std::string listing;
    for (int i = 0; i < 125; ++i) listing += "A+\r";
    paste(listing);
    EXPECT_EQ(steps_from_one().size(), 120u);
    EXPECT_EQ(m.record_switch, "OFF");
    EXPECT_EQ(pf.attr_at(14, 67), 0x0C) << "the error light";
}

TEST_F(Paste, WithRegOffANumberIsKeyedAsItsDigits) {
    const struct {
        const char* text;
        const char* m_after;  // "" for: beeps, M unchanged
    } cases[] = {
        {"12.5", " 12.5"}, {"  007,25\r", " 007.25"},
        {"-3", "-3"},      {"+4", " 4"},
        {"1.2.3", ""},     {"AV\r+", ""},
        {"", ""},          {"-", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        press("L");  // M cleared, a new number next
        const std::string before = reg(reg_m);
        const int beeps = pf.beeps;
        paste(c.text);
        EXPECT_EQ(reg(reg_m), *c.m_after ? c.m_after : before);
        EXPECT_EQ(pf.beeps, beeps + (*c.m_after ? 0 : 1));
    }
    EXPECT_TRUE(steps_from_one().empty());
}

TEST_F(Paste, TheLockedKeyboardTakesNothing) {
    press("rk");
    paste("AV\r+\r");
    EXPECT_TRUE(steps_from_one().empty());
    EXPECT_EQ(pf.beeps, 1);
}

}  // namespace
}  // namespace lumo::testing
