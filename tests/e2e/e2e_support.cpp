/*
 * Turns fixed places of the main screen into questions about the text and colour attributes of
 * their cells. wait_for_machine returns a screen on which both the timer's value and the ready
 * light's blocks are present; the tape and light checks read such a screen. lumokeys_print_file
 * works apart from any session: it runs a script in its own folder and returns the printed tape.
 */
#include "tests/e2e/e2e_support.hpp"

#include "tests/support/run_program.hpp"

namespace lumo::e2e {

std::string lumokeys_print_file(const std::string& script) {
    MachineFolder folder;
    lumo::test::RunResult r = lumo::test::run_program({std::string(LUMO_BIN_DIR) + "/lumokeys"},
                                                      folder.machine(), script);
    EXPECT_EQ(r.status, 0) << r.err;
    return folder.read("lumo.prn");
}

// The picture has the word already; the program's field adds the value.
bool timer_shown(const ScreenCells& s) {
    return s.text(25, 60, 6) == "Timer " && s.text(25, 66, 14).find('.') != std::string::npos;
}

ScreenCells wait_for_machine(Session& s) {
    return s.wait_for("the machine with its timer", [](const ScreenCells& c) {
        return timer_shown(c) && c.text(14, 59, 8) == std::string(8, '\xDB');
    });
}

std::string tape_text(const ScreenCells& s, int row) {
    return s.text(row, 7, 28);
}

bool tape_ink_is(const ScreenCells& s, int row, std::uint8_t attr, CellPos mouse) {
    // Columns 7 to 34 are the 28 cells that tape_text reads.
    for (int col = 7; col <= 34; ++col)
        if (!(mouse.row == row && mouse.col == col) && s.at(row, col).attr != attr) return false;
    return true;
}

std::string tape_line(const std::string& cp437) {
    // Cut or padded to 28, since tape_text gives the full row and the two are compared whole.
    std::string line = cp437.substr(0, 28);
    line.resize(28, ' ');
    return line;
}

Session::Condition tape_row_14_is(const std::string& cp437) {
    // The text is captured by copy because the condition is called after this function has
    // returned.
    return [cp437](const ScreenCells& c) { return tape_text(c, 14) == tape_line(cp437); };
}

bool attrs_are(const ScreenCells& s, int row, int col, int count, std::uint8_t attr) {
    for (int c = col; c < col + count; ++c)
        if (s.at(row, c).attr != attr) return false;
    return true;
}

bool ready_light_is(const ScreenCells& s, std::uint8_t attr) {
    return s.text(14, 59, 8) == std::string(8, '\xDB') && attrs_are(s, 14, 59, 8, attr);
}

bool error_light_is(const ScreenCells& s, std::uint8_t attr) {
    return s.text(14, 67, 4) == std::string(4, '\xDB') && attrs_are(s, 14, 67, 4, attr);
}

}  // namespace lumo::e2e
