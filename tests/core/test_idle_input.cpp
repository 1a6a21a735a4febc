// The idle machine's input: every click taken in order however fast, the end-of-key pause cut
// short by the next press, the PC keyboard through its table, what was clicked during a run
// dropped when it stops, and a machine without a mouse.
#include "core/pc_keys.hpp"
#include "core_fixture.hpp"

namespace lumo::testing {
namespace {

// Cells of the fixture map (row 21): the key character at column c is fixture_keys_row[c-1].
int column_of(char key) {
    return static_cast<int>(fixture_keys_row.find(key)) + 1;
}

// Idle passes until the mouse and the keyboard have nothing more.
class Taking : public CoreTest {
  public:
    void take_all() {
        while (!m.ended &&
               (pf.mouse.press_waiting() || !pf.keys.empty() || !pf.mouse_script.empty())) {
            main_loop_pass(m);
            run();
        }
    }
};

class IdleInput : public Taking {
  protected:
    // Clicks that reach the driver together, as a terminal delivers a burst of reports.
    void burst(const std::string& keys) {
        for (char k : keys) {
            pf.mouse.move_to_cell(21, column_of(k));
            pf.mouse.press(mouse_left);
            pf.mouse.release(mouse_left);
        }
    }
};

TEST_F(IdleInput, ClicksInABurstAreEveryOneAKeyInOrder) {
    burst("12.5+3x");
    double before = pf.clock;
    take_all();
    EXPECT_EQ(reg(reg_a), "37.50");
    EXPECT_EQ(print_file(),
              crlf({tape("12.5   +"), tape(" 3   x"), tape("                   37.50  A♦")}));
    // Each press ended the pause of the key before it: only the last pause ran out.
    EXPECT_NEAR(pf.clock - before, 0.4, 1e-9);
}

TEST_F(IdleInput, ClicksComeBeforeTypedKeysAndBothAreTaken) {
    burst("1");
    pf.push_keys("2");
    take_all();
    EXPECT_EQ(reg(reg_m), " 12");
}

TEST_F(IdleInput, TypedKeysWorkTheMachineThroughTheTable) {
    pf.push_keys("12,5+3x");
    pf.push_key("\r");  // print: the diamond key, M
    take_all();
    EXPECT_EQ(reg(reg_a), "37.50");
    EXPECT_EQ(tape_row(14), tape("                    3.00  M♦"));
}

struct CommandCase {
    const char* name;
    std::string pc;
    std::function<bool(const Machine&)> done;
};

TEST_F(IdleInput, FunctionKeysGiveTheCommands) {
    const CommandCase cases[] = {
        {"F7 record switch", two_byte_key(scan_of_function_key(7)),
         [](const Machine& mm) { return mm.record_switch == "ON"; }},
        {"F7 again", two_byte_key(scan_of_function_key(7)),
         [](const Machine& mm) { return mm.record_switch == "OFF"; }},
        {"F8 program switch", two_byte_key(scan_of_function_key(8)),
         [](const Machine& mm) { return mm.program_switch == "ON"; }},
        {"F9 keyboard lock", two_byte_key(scan_of_function_key(9)),
         [](const Machine& mm) { return mm.keyboard_lock == "LOCK"; }},
        {"Right raises DECIMALI", two_byte_key(scan_right),
         [](const Machine& mm) { return mm.decimal_setting == 3; }},
        {"F10 ends the program", two_byte_key(scan_of_function_key(10)),
         [](const Machine& mm) { return mm.ended; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pf.push_key(c.pc);
        take_all();
        EXPECT_TRUE(c.done(m));
    }
}

TEST_F(IdleInput, AKeyThatWorksNothingBeepsOnce) {
    press("12");
    const std::string keys[] = {"o", "O", "t", "\x1b", two_byte_key(scan_of_function_key(11))};
    for (const std::string& key : keys) {
        int beeps = pf.beeps;
        pf.push_key(key);
        take_all();
        EXPECT_EQ(pf.beeps, beeps + 1) << cp437_to_utf8(key);
        EXPECT_EQ(reg(reg_m), " 12");
        EXPECT_FALSE(m.ended);
    }
}

TEST_F(IdleInput, ClicksDuringARunAreNotTakenAfterIt) {
    program({"AV", "+", "S"});
    m.reg[reg_m] = " 1";
    dispatch_key_recovering(m, "V");  // starts the run at step 2
    ASSERT_TRUE(m.running);
    burst("5");
    pf.mouse.move_to_cell(21, column_of('7'));
    pf.mouse.press(mouse_left);  // held down as the run stops
    run();
    ASSERT_FALSE(m.running);
    EXPECT_FALSE(pf.mouse.press_waiting());
    int beeps = pf.beeps;
    std::string a = reg(reg_a), m_before = reg(reg_m);
    pf.mouse_script.push_back({21, column_of('7'), mouse_left});  // still held
    main_loop_pass(m);
    EXPECT_EQ(reg(reg_m), m_before);
    EXPECT_EQ(reg(reg_a), a);
    EXPECT_EQ(pf.beeps, beeps);
    // Released and pressed again, the button counts.
    pf.mouse.release(mouse_left);
    pf.mouse.press(mouse_left);
    pf.mouse.release(mouse_left);
    main_loop_pass(m);
    EXPECT_EQ(reg(reg_m), " 7");
}

class WithoutMouse : public Taking {
  protected:
    void prepare() override { pf.driver_installed = false; }
};

std::string screen_text(const Platform& pf, int row, int col, int cells) {
    std::string s;
    for (int c = col; c < col + cells; ++c) s += static_cast<char>(pf.char_at(row, c));
    return s;
}

TEST_F(WithoutMouse, TheScreenSaysSoAndTheKeyboardWorks) {
    EXPECT_EQ(screen_text(pf, 10, 60, 21), "mouse non disponibile");
    EXPECT_EQ(screen_text(pf, 11, 60, 21), " tastiera, F1 = aiuto");
    EXPECT_EQ(pf.attr_at(10, 60), 0x74);
    pf.push_keys("2+");
    take_all();
    EXPECT_EQ(reg(reg_a), "2.00");
}

TEST_F(IdleInput, WithAMouseTheNoticeIsNotShown) {
    EXPECT_EQ(screen_text(pf, 10, 60, 21), std::string(21, ' '));
}

}  // namespace
}  // namespace lumo::testing
