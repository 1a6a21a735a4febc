// A full disk, made by a file-size limit put on the running lumosim (as `ulimit -f` would):
// the machine ignores SIGXFSZ, so its writes fail instead of killing it. A card that cannot
// be written is said in its dialog and at the end, and leaves the previous card whole and the
// machine usable; a print or trace file
// that cannot be written stops a running program while the tape goes on on the screen.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <thread>

#include "tests/e2e/faults_support.hpp"

namespace lumo::e2e {
namespace {

auto dialog_titled(const std::string& title) {
    return [title](const ScreenCells& c) {
        return c.text(14, 26, static_cast<int>(title.size())) == title &&
               c.text(16, 26, 12) == "Num. scheda:";
    };
}

// Writes card 1 through the dialog and waits until the machine is back as it was; a card
// `refused` is said in the dialog until a key is pressed.
void write_card_one(Session& s, bool refused = false) {
    ScreenCells before = s.screen();
    CellPos was = s.mouse();  // the mouse cursor's cell in `before`
    s.click(';', dialog_titled("SCRITTURA SCHEDA"), "the card dialog for writing");
    s.type("1");
    s.wait_for("the typed card number",
               [](const ScreenCells& c) { return c.text(16, 39, 1) == "1"; });
    s.key("Enter");
    if (refused) {
        s.wait_for("the card said not written", [](const ScreenCells& c) {
            return c.text(16, 26, 22) == " SCHEDA NON SCRITTA ! ";
        });
        s.key("Enter");
    }
    s.wait_for("the machine after the card", [&](const ScreenCells& c) {
        return !differs_outside(before, c, {was, s.mouse()});
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the end-of-key pause
}

// The names in schede/ (the shipped example cards among them), sorted.
std::vector<std::string> card_folder(MachineFolder& f) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(f.machine() / "schede"))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FullDisk, ACardThatCannotBeWrittenLeavesThePreviousCardAndTheMachineUsable) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    wait_for_machine(s);
    pid_t pid = lumosim_in(s.folder().machine());
    ASSERT_GT(pid, 0);
    s.click('r', [](const ScreenCells& c) { return c.text(14, 39, 3) == "ON "; });
    s.click('+', tape_row_14_is("001   + "));
    write_card_one(s);
    const std::string old_card = s.folder().read("schede/lumocard.001");
    const std::vector<std::string> cards = card_folder(s.folder());
    ASSERT_EQ(lines_of(old_card),
              (std::vector<std::string>{"+", "#0", "0", "0", "0", "0", "0", "0"}));

    // The card now written would hold two steps; the disk takes 16 bytes of any file.
    s.click('-', tape_row_14_is("002   - "));
    ASSERT_TRUE(limit_file_size(pid, 16));
    write_card_one(s, true);
    EXPECT_EQ(s.folder().read("schede/lumocard.001"), old_card) << "the previous card is whole";
    EXPECT_EQ(card_folder(s.folder()), cards) << "no temporary card is left";
    EXPECT_FALSE(s.folder().exists("lumo.$$$"));

    // Still the machine: the next step is recorded, and with room again the card is written.
    s.click('x', tape_row_14_is("003   x "));
    ASSERT_TRUE(limit_file_size(pid, RLIM_INFINITY));
    write_card_one(s);
    EXPECT_EQ(lines_of(s.folder().read("schede/lumocard.001")),
              (std::vector<std::string>{"+", "-", "x", "#0", "0", "0", "0", "0", "0", "0"}));
    s.click_quick('O', [](const ScreenCells&) { return true; });
    EXPECT_EQ(*s.wait_for_exit().exit_status, 0);
    EXPECT_NE(s.text_dump().find("lumosim: card schede/lumocard.001 cannot be written: File too"),
              std::string::npos)
        << "said at the end:\n"
        << s.text_dump();
}

struct FullFile {
    const char* name;
    std::size_t room;  // bytes the disk still takes beyond the print file's size
};

// Three print lines of 30 bytes fill the print file; 3000 bytes take the print lines of 100
// passes but not the 4 KiB of trace lines that a run flushes after 14 passes.
const FullFile full_files[] = {{"PrintFile", 3 * 30}, {"TraceFile", 3000}};

void PrintTo(const FullFile& f, std::ostream* os) {
    *os << f.name;
}

class FullDiskRun : public ::testing::TestWithParam<FullFile> {};

TEST_P(FullDiskRun, StopsTheProgramAndTheTapeGoesOnOnTheScreen) {
    LUMO_E2E_REQUIRE_TMUX();
    Session s(Program::lumosim);
    wait_for_machine(s);
    pid_t pid = lumosim_in(s.folder().machine());
    ASSERT_GT(pid, 0);
    record_counting_loop(s);
    std::size_t printed_before = s.folder().read("lumo.prn").size();
    ASSERT_EQ(s.folder().read("lumodbg.prn").size(), 0u);
    ASSERT_TRUE(limit_file_size(pid, printed_before + GetParam().room));

    // The run may be over before the screen is seen with the ready light dim.
    run_counting_loop(s, 1);
    ScreenCells stopped = s.wait_for(
        "the program stopped by the file it cannot write",
        [](const ScreenCells& c) { return ready_light_is(c, ready_bright); },
        std::chrono::seconds(20));
    std::vector<long> shown = shown_a_values(stopped);
    ASSERT_FALSE(shown.empty());
    std::vector<long> values = printed_a_values(lines_of(s.folder().read("lumo.prn")));
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(values[i], static_cast<long>(i + 1)) << "print line " << i + 1 << " of the run";
    EXPECT_LT(values.size(), 100u) << "the run stopped, it did not go on";
    if (std::string(GetParam().name) == "PrintFile") {
        EXPECT_GT(shown.back(), values.empty() ? 0 : values.back())
            << "the line that could not be printed is on the tape";
    }

    // The machine goes on: a number keyed shows on the tape.
    ASSERT_TRUE(limit_file_size(pid, RLIM_INFINITY));
    s.click('7', tape_row_14_is(" 7    "));
}

INSTANTIATE_TEST_SUITE_P(Files, FullDiskRun, ::testing::ValuesIn(full_files),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace lumo::e2e
