// What reaches the disk while a program runs, with nothing flushed by hand: every tape line
// at once, and the trace only ever in whole lines, so that a program killed in the middle of
// a run leaves files that end with a whole line.
#include <filesystem>
#include <string>

#include "core_fixture.hpp"

namespace lumo::testing {
namespace {

constexpr std::uintmax_t trace_line_bytes = 96;  // 94 characters and CR LF
constexpr std::uintmax_t tape_line_bytes = 30;   // 28 positions and CR LF

class WrittenThrough : public CoreTest {
  protected:
    // Main-loop passes until `n` more steps have been entered, the run going on.
    void steps(int n) {
        for (int entered = 0; m.running;) {
            if (m.character_index == 1 && entered++ == n) return;
            main_loop_pass(m);
        }
    }
    void start(const std::vector<std::string>& steps) {
        program(steps);
        m.reg[reg_m] = " 1";
        dispatch_key_recovering(m, "V");
        ASSERT_TRUE(m.running);
    }
    std::uintmax_t on_disk(const char* name) const { return fs::file_size(dir / name); }
};

TEST_F(WrittenThrough, EveryTapeLineIsInTheFileWhileTheRunGoesOn) {
    start({"AV", "+", "A♦", "V"});
    std::uintmax_t at_start = on_disk("lumo.prn");  // the "V" that started the run
    for (int pass = 1; pass <= 400; ++pass) {
        steps(3);
        ASSERT_TRUE(m.running);
        std::string printed = file_bytes(dir / "lumo.prn");
        ASSERT_EQ(printed.size(), at_start + static_cast<std::uintmax_t>(pass) * tape_line_bytes);
        ASSERT_EQ(printed.substr(printed.size() - tape_line_bytes), tape_row(14) + "\r\n")
            << "the line on the tape after pass " << pass;
    }
}

TEST_F(WrittenThrough, TheTraceReachesTheDiskInWholeLinesOnly) {
    start({"AV", "+", "V"});
    std::uintmax_t size = 0;
    for (int step = 1; step <= 9000; ++step) {
        steps(1);
        ASSERT_TRUE(m.running);
        size = on_disk("lumodbg.prn");
        ASSERT_EQ(size % trace_line_bytes, 0u) << "after step " << step;
    }
    EXPECT_GT(size, 2 * 256 * 1024u) << "the trace's buffer was written out several times";
    m.running = false;
    flush_print_files(m);
    EXPECT_EQ(on_disk("lumodbg.prn"), 9000 * trace_line_bytes);
}

TEST_F(WrittenThrough, ClosingTheFilesWritesEveryLineGathered) {
    start({"AV", "+", "V"});
    steps(500);
    m.running = false;  // as a shutdown in the middle of a run leaves it
    close_print_files(m);
    EXPECT_EQ(on_disk("lumodbg.prn"), 500 * trace_line_bytes);
}

}  // namespace
}  // namespace lumo::testing
