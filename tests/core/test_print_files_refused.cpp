// lumo.prn or lumodbg.prn that cannot be opened at start-up: a symbolic link planted there
// (to a file of the user's, or to nothing) is refused, never followed, and so is a folder. The
// machine beeps once, keeps a note of what was lost for the end, shows the tape on the screen
// only, and "£" tries again.
#include <functional>

#include "core_fixture.hpp"

namespace lumo::testing {
namespace {

using lumo::testing::PrintTo;

const std::string victim_text = "the user's own file\r\n";

enum class Obstacle { link_to_a_file, link_to_nothing, folder };

struct RefusedCase {
    const char* name;
    const char* file;  // lumo.prn or lumodbg.prn
    Obstacle obstacle;
    const char* why;  // in the note
};

const RefusedCase refused_cases[] = {
    {"PrintFileLinkedToAFile", "lumo.prn", Obstacle::link_to_a_file, "a symbolic link"},
    {"PrintFileLinkedToNothing", "lumo.prn", Obstacle::link_to_nothing, "a symbolic link"},
    {"PrintFileAFolder", "lumo.prn", Obstacle::folder, "a folder"},
    {"TraceFileLinkedToAFile", "lumodbg.prn", Obstacle::link_to_a_file, "a symbolic link"},
    {"TraceFileLinkedToNothing", "lumodbg.prn", Obstacle::link_to_nothing, "a symbolic link"},
};

class PrintFilesRefused : public CoreTest, public ::testing::WithParamInterface<RefusedCase> {
  protected:
    fs::path outside;  // where a planted link points, beside the machine folder
    TempFolder beside{"lumo_outside"};

    void prepare() override {
        const RefusedCase& c = GetParam();
        outside = beside.path() / "victim";
        if (c.obstacle == Obstacle::link_to_a_file) put_file(outside, victim_text);
        if (c.obstacle == Obstacle::folder)
            fs::create_directory(c.file);
        else
            fs::create_symlink(outside, c.file);
    }
    bool is_print_file() const { return std::string(GetParam().file) == "lumo.prn"; }
    std::FILE* refused() const { return is_print_file() ? m.print_file : m.trace_file; }
    std::FILE* other() const { return is_print_file() ? m.trace_file : m.print_file; }
    // A run of AV + A♦ V for a few passes: traced, and printing on the tape.
    void print_and_trace() {
        program({"AV", "+", "A♦", "V"});
        step_limit = 3;
        press("1V");
        close_print_files(m);
    }
    std::string outside_bytes() const {
        return fs::exists(fs::symlink_status(outside)) ? file_bytes(outside) : "<none>";
    }
};

TEST_P(PrintFilesRefused, AreNotFollowedAndToldOnce) {
    const RefusedCase& c = GetParam();
    EXPECT_EQ(refused(), nullptr);
    EXPECT_NE(other(), nullptr);
    EXPECT_EQ(pf.beeps, 1) << "one beep at start-up";
    ASSERT_EQ(m.print_file_notes.size(), 1u);
    EXPECT_NE(m.print_file_notes[0].find(c.file), std::string::npos) << m.print_file_notes[0];
    EXPECT_NE(m.print_file_notes[0].find(c.why), std::string::npos) << m.print_file_notes[0];
    print_and_trace();
    EXPECT_EQ(outside_bytes(), c.obstacle == Obstacle::link_to_a_file ? victim_text : "<none>")
        << "nothing written through the link";
    EXPECT_EQ(pf.beeps, 1) << "no beep for every line";
    EXPECT_NE(tape_row(14), std::string(28, ' ')) << "the tape goes on on the screen";
}

// "£" deletes what stands at the name (the link itself, never its target) and opens the file
// again; a folder cannot be deleted, and the file stays closed with a beep.
TEST_P(PrintFilesRefused, AreTriedAgainByClearing) {
    const RefusedCase& c = GetParam();
    press_key("\x9C");
    if (c.obstacle == Obstacle::folder) {
        EXPECT_EQ(refused(), nullptr);
        EXPECT_EQ(pf.beeps, 3) << "the start-up, the clearing, the file still refused";
        EXPECT_TRUE(fs::is_directory(c.file));
        return;
    }
    ASSERT_NE(refused(), nullptr);
    print_and_trace();
    EXPECT_EQ(outside_bytes(), c.obstacle == Obstacle::link_to_a_file ? victim_text : "<none>");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.file)));
    EXPECT_NE(file_bytes(c.file), "") << "the file is written again";
}

INSTANTIATE_TEST_SUITE_P(Files, PrintFilesRefused, ::testing::ValuesIn(refused_cases), CaseName());

}  // namespace
}  // namespace lumo::testing
