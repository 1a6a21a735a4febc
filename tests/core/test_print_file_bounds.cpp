// lumo.prn and lumodbg.prn never grow past their bounds: the oldest part moves to
// "<name>.1", replacing an older one, so at most twice the bound is on the disk, and the file
// the machine writes always ends with the newest whole lines. "£" empties the older parts
// too; a bound of 0 is none. The bounds come from --tape-limit and --trace-limit, else from
// LUMO_TAPE_LIMIT and LUMO_TRACE_LIMIT.
#include <cstdlib>

#include "core/print_file_bounds.hpp"
#include "core_fixture.hpp"
#include "tests/support/run_program.hpp"

namespace lumo::testing {
namespace {

constexpr std::size_t tape_line_bytes = 30, trace_line_bytes = 96;

struct SizeCase {
    const char* text;
    std::optional<std::uint64_t> bytes;
};
const SizeCase size_cases[] = {
    {"0", 0},
    {"4096", 4096},
    {"64M", 64ull << 20},
    {"256m", 256ull << 20},
    {"1GiB", 1ull << 30},
    {"2kb", 2048},
    {"3T", 3ull << 40},
    {"12B", 12},
    {"", std::nullopt},
    {"M", std::nullopt},
    {"-1", std::nullopt},
    {"1.5G", std::nullopt},
    {"64 M", std::nullopt},
    {"64MB ", std::nullopt},
    {"64X", std::nullopt},
    {"18446744073709551616", std::nullopt},
    {"20000000T", std::nullopt},
};

TEST(PrintFileBounds, SizesAreReadInBytesOrBinaryUnits) {
    for (const SizeCase& c : size_cases) EXPECT_EQ(read_size(c.text), c.bytes) << c.text;
}

// The lines of a CR LF text, without their ends.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        out.push_back(text.substr(at, end - at));
    return out;
}

class Bounded : public CoreTest {
  protected:
    std::string older(const char* name) const {
        fs::path p = dir / (std::string(name) + ".1");
        return fs::exists(p) ? file_bytes(p) : "";
    }
    // The older part and the file, one after the other: the newest lines in order.
    std::vector<std::string> kept_lines(const char* name) const {
        return lines(older(name) + file_bytes(dir / name));
    }
    // n operand lines "k   +" printed one a key, k = 1 .. n (the tape shows the M operand).
    std::vector<std::string> print_lines(int n) {
        std::vector<std::string> printed;
        for (int k = 1; k <= n; ++k) {
            press(std::to_string(k % 10) + "+");
            printed.push_back(tape_row(14));
        }
        return printed;
    }
};

TEST_F(Bounded, TheTapeMovesAsideAndKeepsItsNewestLines) {
    m.print_record.bound = 10 * tape_line_bytes + 5;  // ten lines and a bit
    std::vector<std::string> printed = print_lines(35);
    std::string newest = file_bytes(dir / "lumo.prn"), old = older("lumo.prn");
    EXPECT_LE(newest.size(), m.print_record.bound);
    EXPECT_EQ(old.size(), 10 * tape_line_bytes) << "only whole lines, as many as fit";
    EXPECT_EQ(newest.size(), 5 * tape_line_bytes);
    std::vector<std::string> kept = kept_lines("lumo.prn");
    ASSERT_EQ(kept.size(), 15u);
    EXPECT_EQ(kept, std::vector<std::string>(printed.end() - 15, printed.end()));
}

TEST_F(Bounded, TheTraceMovesAsideInWholeLines) {
    m.trace_record.bound = 1000;  // ten lines and 40 bytes
    program({"AV", "+", "V"});
    step_limit = 95;
    press("1V");
    flush_print_files(m);
    std::string newest = file_bytes(dir / "lumodbg.prn"), old = older("lumodbg.prn");
    EXPECT_EQ(old.size(), 10 * trace_line_bytes);
    EXPECT_EQ(newest.size() % trace_line_bytes, 0u);
    EXPECT_LE(newest.size(), m.trace_record.bound);
    // The same run unbounded: the two parts are its last lines.
    std::vector<std::string> kept = kept_lines("lumodbg.prn");
    Machine whole;
    HeadlessPlatform pf2;
    WorkFolder work2;
    work2.enter("lumo_core_whole");
    write_machine_fixture(work2.path());
    start_up(whole, pf2);
    whole.trace_record.bound = 0;
    for (int n = 1; n <= 3; ++n) set_step(whole, n, m.steps[static_cast<std::size_t>(n)]);
    whole.highest_step = 3;
    whole.reg[reg_m] = " 1";
    dispatch_key_recovering(whole, "V");
    for (long long entered = 0; whole.running;) {
        if (whole.character_index == 1 && entered++ >= 95) break;
        main_loop_pass(whole);
    }
    release_machine(whole);
    std::vector<std::string> all = lines(file_bytes(work2.path() / "lumodbg.prn"));
    work2.leave();
    ASSERT_GE(all.size(), kept.size());
    EXPECT_EQ(kept,
              std::vector<std::string>(all.end() - static_cast<long>(kept.size()), all.end()));
    EXPECT_GE(kept.size(), 10u);
}

TEST_F(Bounded, ALineLongerThanTheBoundStandsAloneInTheFile) {
    m.print_record.bound = 10;
    std::vector<std::string> printed = print_lines(3);
    EXPECT_EQ(file_bytes(dir / "lumo.prn"), printed[2] + "\r\n");
    EXPECT_EQ(older("lumo.prn"), printed[1] + "\r\n");
}

TEST_F(Bounded, NoBoundAtZero) {
    m.print_record.bound = 0;
    print_lines(40);
    EXPECT_EQ(fs::file_size(dir / "lumo.prn"), 40 * tape_line_bytes);
    EXPECT_FALSE(fs::exists(dir / "lumo.prn.1"));
}

// A file already past its bound (an unbounded session, or a bigger bound) moves aside at
// the first line written.
TEST_F(Bounded, AFileAlreadyPastItsBoundMovesAsideAtOnce) {
    close_print_files(m);
    put_file(dir / "lumo.prn", std::string(5000, 'x') + "\r\n");
    ASSERT_TRUE(open_print_files(m));
    m.print_record.bound = 4096;
    std::vector<std::string> printed = print_lines(1);
    EXPECT_EQ(file_bytes(dir / "lumo.prn"), printed[0] + "\r\n");
    EXPECT_EQ(older("lumo.prn").size(), 5002u);
}

TEST_F(Bounded, ClearingThePrintFilesEmptiesTheOlderPartsToo) {
    m.print_record.bound = 2 * tape_line_bytes;
    m.trace_record.bound = 2 * trace_line_bytes;
    print_lines(5);
    program({"AV", "+", "V"});
    step_limit = 10;
    press("1V");
    flush_print_files(m);
    ASSERT_TRUE(fs::exists(dir / "lumo.prn.1"));
    ASSERT_TRUE(fs::exists(dir / "lumodbg.prn.1"));
    press("£");
    for (const char* name : {"lumo.prn", "lumodbg.prn", "lumo.prn.1", "lumodbg.prn.1"})
        EXPECT_TRUE(!fs::exists(dir / name) || fs::file_size(dir / name) == 0) << name;
}

// Where the older part cannot be made (a folder stands at its name), the file goes on past
// its bound and nothing is lost.
TEST_F(Bounded, AFileThatCannotMoveAsideGoesOnWhole) {
    fs::create_directories(dir / "lumo.prn.1" / "full");
    m.print_record.bound = 3 * tape_line_bytes;
    std::vector<std::string> printed = print_lines(8);
    EXPECT_EQ(lines(file_bytes(dir / "lumo.prn")), printed);
    EXPECT_EQ(pf.beeps, 0);
    EXPECT_TRUE(print_file_losses(m).empty());
}

// An older part on its way out when a program was killed is removed at the next start.
class Leftover : public Bounded {
  protected:
    void prepare() override {
        put_file("lumodbg.prn.1.old", std::string(1000, 'x'));
        fs::create_directory("lumo.prn.1.old");  // not ours to remove
    }
};

TEST_F(Leftover, IsRemovedAtStart) {
    EXPECT_FALSE(fs::exists(dir / "lumodbg.prn.1.old"));
    EXPECT_TRUE(fs::is_directory(dir / "lumo.prn.1.old"));
}

// lumokeys takes its bounds from its command line, else from the environment.
class BoundOptions : public ::testing::Test {
  protected:
    TempFolder folder{"lumo_bounds"};
    void SetUp() override { write_machine_fixture(folder.path()); }
    void TearDown() override {
        ::unsetenv("LUMO_TRACE_LIMIT");
        ::unsetenv("LUMO_TAPE_LIMIT");
    }
    lumo::test::RunResult run(std::vector<std::string> args) {
        args.insert(args.begin(), std::string(LUMO_BIN_DIR) + "/lumokeys");
        return lumo::test::run_program(args, folder.path(), "rAV+Vr1{limit 1000}V", 30);
    }
    bool moved_aside() const { return fs::exists(folder.path() / "lumodbg.prn.1"); }
    std::uintmax_t trace_size() const { return fs::file_size(folder.path() / "lumodbg.prn"); }
};

TEST_F(BoundOptions, FromTheCommandLine) {
    lumo::test::RunResult r = run({"--trace-limit=4K"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(moved_aside());
    EXPECT_LE(trace_size(), 4096u);
}

TEST_F(BoundOptions, FromTheEnvironmentUnlessTheCommandLineSaysOtherwise) {
    ::setenv("LUMO_TRACE_LIMIT", "8k", 1);
    lumo::test::RunResult r = run({});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(moved_aside());
    EXPECT_LE(trace_size(), 8192u);
    fs::remove(folder.path() / "lumodbg.prn.1");
    r = run({"--trace-limit", "0"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(moved_aside()) << "0: no bound";
}

TEST_F(BoundOptions, ASizeThatCannotBeReadIsRefused) {
    lumo::test::RunResult r = run({"--tape-limit=lots"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("lumokeys: --tape-limit 'lots' is no size"), std::string::npos) << r.err;
    ::setenv("LUMO_TRACE_LIMIT", "1.5G", 1);
    r = run({});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("LUMO_TRACE_LIMIT '1.5G' is no size"), std::string::npos) << r.err;
    r = lumo::test::run_program({std::string(LUMO_BIN_DIR) + "/lumosim", "--trace-limit=x"},
                                folder.path(), "", 30);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("lumosim: --trace-limit 'x' is no size"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace lumo::testing
