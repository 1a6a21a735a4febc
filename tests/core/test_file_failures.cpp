// A print or trace file that can no longer be written (a full disk, a file-size limit): the
// run stops with one beep, the file keeps ending with a whole line, the lines it could not
// take are counted for the end, and once there is room again the next lines are written.
#include <sys/wait.h>

#include <cstdlib>
#include <functional>

#include "core_fixture.hpp"
#include "decimal/decimal.hpp"
#include "tests/support/file_size_limit.hpp"

namespace lumo::testing {
namespace {

using lumo::testing::PrintTo;

enum class Which { print, trace };
enum class Failure { full_disk, size_limit };

struct FailureCase {
    const char* name;
    Which file;
    Failure failure;
    std::vector<std::string> steps;  // the program, run by "V"; none: keys while idle
};

const std::vector<std::string> add_loop = {"AV", "+", "V"};
const std::vector<std::string> printing_loop = {"AV", "+", "A♦", "V"};

// Whether the text is whole lines, each ended by CR LF.
bool whole_lines(const std::string& text) {
    return text.empty() || (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0);
}

class FileFailures : public CoreTest, public ::testing::WithParamInterface<FailureCase> {
  protected:
    std::FILE*& failing() { return GetParam().file == Which::print ? m.print_file : m.trace_file; }
    std::FILE*& other() { return GetParam().file == Which::print ? m.trace_file : m.print_file; }
    const char* failing_name() const {
        return GetParam().file == Which::print ? "lumo.prn" : "lumodbg.prn";
    }
    // The file is swapped for one on /dev/full, where every write that reaches the disk
    // fails with ENOSPC.
    void fill_the_disk() {
        std::fclose(failing());
        failing() = std::fopen("/dev/full", "w");
        ASSERT_NE(failing(), nullptr);
    }
    // The limit applies to both files: the failing one is brought close to it first, so
    // that it fails first (a run's first lines still fit, an idle machine's first does not).
    // The filler ends with a line end a few bytes short of the limit, so that the line that
    // fails is cut by the limit in its middle.
    void come_close_to(rlim_t limit) {
        std::string filler(limit - (GetParam().steps.empty() ? 10 : 100), '.');
        filler.replace(filler.size() - 2, 2, "\r\n");
        std::fwrite(filler.data(), 1, filler.size(), failing());
        ASSERT_EQ(std::fflush(failing()), 0);
    }
    // A's value as a number, to tell a run stopped early from one that reached the limit.
    bool a_below(const std::string& bound) {
        std::string a = m.reg[reg_a], b = bound;
        return dec_less(a, b);
    }
};

INSTANTIATE_TEST_SUITE_P(
    Cases, FileFailures,
    ::testing::Values(
        FailureCase{"trace_disk_full_in_a_run", Which::trace, Failure::full_disk, add_loop},
        FailureCase{"trace_past_size_limit_in_a_run", Which::trace, Failure::size_limit, add_loop},
        FailureCase{"print_past_size_limit_in_a_run", Which::print, Failure::size_limit,
                    printing_loop},
        FailureCase{"print_disk_full_while_idle", Which::print, Failure::full_disk, {}},
        FailureCase{"print_past_size_limit_while_idle", Which::print, Failure::size_limit, {}}),
    CaseName());

TEST_P(FileFailures, StopOnceWithOneBeepKeepWholeLinesAndWriteAgainWithRoom) {
    const FailureCase& c = GetParam();
    step_limit = 1000000;
    std::optional<FileSizeLimit> limit;
    constexpr rlim_t limit_bytes = 1 << 20;
    if (c.failure == Failure::full_disk) {
        fill_the_disk();
    } else {
        come_close_to(limit_bytes);
        limit.emplace(limit_bytes);
    }
    if (!c.steps.empty()) {
        program(c.steps);
        press("1V");
        EXPECT_FALSE(m.running);
        EXPECT_TRUE(a_below("100000"))
            << "the run stopped when the file failed, A " << m.reg[reg_a];
    } else {
        press("2↓");
        EXPECT_EQ(tape_row(14), tape(std::string(20, ' ') + "2.00   ↓"));
    }
    EXPECT_EQ(pf.beeps, 1);
    EXPECT_NE(other(), nullptr) << "the other file goes on";
    if (c.failure == Failure::size_limit) {
        EXPECT_TRUE(whole_lines(file_bytes(dir / failing_name())))
            << failing_name() << " ends in the middle of a line";
    }

    // The machine goes on: the tape on the screen, a new run, and no beep more.
    press("5↓");
    EXPECT_EQ(tape_row(14), tape(std::string(20, ' ') + "5.00   ↓"));
    if (!c.steps.empty()) {
        step_limit = 40;
        press("V");
        EXPECT_FALSE(m.running);
        EXPECT_EQ(m.error_code, 0);
    }
    EXPECT_EQ(pf.beeps, 1);
    std::vector<std::string> losses = print_file_losses(m);
    ASSERT_EQ(losses.size(), 1u);
    EXPECT_EQ(losses[0].rfind(std::string(failing_name()) + ": ", 0), 0u) << losses[0];
    EXPECT_NE(losses[0].find(" not written ("), std::string::npos) << losses[0];
    if (c.failure == Failure::full_disk) return;

    // Room again: the next line is written, after the whole lines already there.
    flush_print_files(m);  // what the last run traced is lost too
    limit.reset();
    if (c.file == Which::print) {
        press("7↓");
        std::string printed = file_bytes(dir / "lumo.prn");
        EXPECT_TRUE(whole_lines(printed));
        std::string last = tape(std::string(20, ' ') + "7.00   ↓") + "\r\n";
        ASSERT_GE(printed.size(), last.size());
        EXPECT_EQ(printed.substr(printed.size() - last.size()), last) << "written again";
    } else {
        std::uintmax_t before = fs::file_size(dir / "lumodbg.prn");
        step_limit = 40;
        press("V");
        flush_print_files(m);
        EXPECT_EQ(fs::file_size(dir / "lumodbg.prn"), before + 40 * 96) << "traced again";
        EXPECT_EQ(pf.beeps, 1);
        EXPECT_NE(print_file().find(tape(std::string(20, ' ') + "5.00   ↓") + "\r\n"),
                  std::string::npos)
            << "the tape was written all along";
    }
}

// The trace written in a run's large blocks is on disk as soon as the run stops, without a
// flush from outside.
TEST(FilesWhenARunStops, TraceAndTapeAreOnDisk) {
    HeadlessPlatform pf;
    Machine m;
    WorkFolder work;
    work.enter("lumo_core");
    write_machine_fixture(work.path());
    start_up(m, pf);
    for (std::size_t i = 0; i < printing_loop.size() - 1; ++i)
        set_step(m, static_cast<int>(i) + 1, utf8_to_cp437(printing_loop[i]));
    set_step(m, 4, "S");
    m.reg[reg_m] = " 1";
    dispatch_key_recovering(m, "V");
    while (m.running) main_loop_pass(m);
    std::string trace = file_bytes("lumodbg.prn"), tape_file = file_bytes("lumo.prn");
    EXPECT_EQ(trace.size(), 3u * 96u) << "steps 2, 3 and 4";
    EXPECT_EQ(trace.substr(trace.size() - 96, 11), "  4 --> S  ");
    EXPECT_NE(tape_file.find("A\x04"), std::string::npos) << tape_file;
    close_print_files(m);
    work.leave();
}

// lumokeys under a file-size limit: the trace's write fails (EFBIG) instead of the signal
// ending the program, and the run stops with one beep.
TEST(FilesOfLumokeys, AFileSizeLimitStopsTheRunNotTheProgram) {
    TempFolder folder("lumo_keys");
    write_machine_fixture(folder.path());
    put_file(folder.path() / "script.txt", "rAV+Vr1{limit 100000}V{state}");
    // The shell's ulimit counts blocks of 512 bytes: 32 KiB, less than one block of trace.
    std::string command = "cd '" + folder.path().string() +
                          "' && ulimit -f 64 && '" LUMO_BIN_DIR
                          "/lumokeys' < script.txt > out.txt 2> err.txt";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 5) << file_bytes(folder.path() / "err.txt");
    std::string state = file_bytes(folder.path() / "out.txt");
    EXPECT_NE(state.find("\"beeps\":1"), std::string::npos) << state;
    EXPECT_NE(state.find("\"running\":false"), std::string::npos) << state;
    EXPECT_LE(fs::file_size(folder.path() / "lumodbg.prn"), 32u * 1024u);
}

// The tape of a script past a file-size limit: lumo.prn ends with its last whole line, the
// end of the run says on standard error how many lines were not written, and the status is 5.
TEST(FilesOfLumokeys, ATapePastAFileSizeLimitIsToldAtTheEnd) {
    TempFolder folder("lumo_keys");
    write_machine_fixture(folder.path());
    std::string script;
    for (int i = 0; i < 400; ++i) script += "1+";
    // 4 KiB: 136 of the 400 lines of 30 bytes, the 137th cut by the limit.
    // As a shell user would: the limit on lumokeys alone, its state line through a pipe.
    std::string command = "cd '" + folder.path().string() +
                          "' && (ulimit -f 8; '" LUMO_BIN_DIR
                          "/lumokeys' < script.txt 2> err.txt; echo $? > status.txt) | cat > "
                          "out.txt";
    put_file(folder.path() / "script.txt", script + " O");
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string err = file_bytes(folder.path() / "err.txt");
    EXPECT_EQ(file_bytes(folder.path() / "status.txt"), "5\n") << err;
    std::string printed = file_bytes(folder.path() / "lumo.prn");
    EXPECT_EQ(printed.size(), 136u * 30u);
    EXPECT_TRUE(whole_lines(printed));
    EXPECT_NE(err.find("lumokeys: lumo.prn: 264 lines of the tape were not written (File too "
                       "large)"),
              std::string::npos)
        << err;
}

}  // namespace
}  // namespace lumo::testing
