/*
 * Acts on a running lumosim from outside and reads what it shows. The process is found through
 * /proc by its working folder; its id then leads to its terminal, whose modes can be checked, and
 * to its file size limit. The counting loop gives it steady printing to do, and the values of A
 * are read back from tape lines.
 */
#include "tests/e2e/faults_support.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace lumo::e2e {

pid_t lumosim_in(const fs::path& machine) {
    std::error_code ec;
    // The cwd link in /proc gives a resolved path, so the folder must be resolved too before the
    // two are compared.
    fs::path wanted = fs::canonical(machine, ec);
    for (const fs::directory_entry& e : fs::directory_iterator("/proc", ec)) {
        std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string comm;
        std::getline(std::ifstream(e.path() / "comm"), comm);
        if (comm != "lumosim") continue;
        // A process may end while the folder is being walked; with an error code that is no match
        // instead of an exception.
        std::error_code gone;
        if (fs::read_symlink(e.path() / "cwd", gone) == wanted)
            return static_cast<pid_t>(std::stol(name));
    }
    return 0;
}

std::string terminal_of(pid_t pid) {
    std::error_code ec;
    fs::path tty = fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/0", ec);
    return ec ? "" : tty.string();
}

std::optional<termios> terminal_modes(const std::string& tty) {
    // O_NOCTTY keeps the test from taking this terminal as its own controlling one, and O_NONBLOCK
    // keeps the open from waiting.
    int fd = ::open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    termios modes{};
    bool ok = tcgetattr(fd, &modes) == 0;
    ::close(fd);
    if (!ok) return std::nullopt;
    return modes;
}

void expect_line_mode(const std::string& tty) {
    std::optional<termios> modes = terminal_modes(tty);
    // Leaves only this function; the calling test goes on.
    ASSERT_TRUE(modes.has_value()) << "the modes of " << tty << " cannot be read";
    EXPECT_TRUE(modes->c_lflag & ECHO) << "echo is on again";
    EXPECT_TRUE(modes->c_lflag & ICANON) << "lines are edited again";
    EXPECT_TRUE(modes->c_lflag & ISIG) << "Ctrl+C is a signal again";
    EXPECT_TRUE(modes->c_iflag & ICRNL) << "Enter gives a line end again";
    EXPECT_TRUE(modes->c_oflag & OPOST) << "output is processed again";
}

// Only the soft limit moves. With 4096 bytes and an unlimited hard limit the pair becomes 4096 and
// unlimited; RLIM_INFINITY later raises the soft limit to the hard one, which needs no privilege.
// A size above the hard limit makes the call fail.
bool limit_file_size(pid_t pid, unsigned long long bytes) {
    rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    if (bytes == RLIM_INFINITY) {
        rlimit now{};
        if (prlimit(pid, RLIMIT_FSIZE, nullptr, &now) != 0) return false;
        limit = {now.rlim_max, now.rlim_max};
    } else {
        rlimit now{};
        if (prlimit(pid, RLIMIT_FSIZE, nullptr, &now) != 0) return false;
        limit.rlim_max = now.rlim_max;  // kept, so that the limit can be lifted again
    }
    return prlimit(pid, RLIMIT_FSIZE, &limit, nullptr) == 0;
}

// Each click waits for its step on the tape before the next; A alone is pressed blind, and its
// line is checked with the key that completes it. With 1 in M, each round prints A one higher.
void record_counting_loop(Session& s) {
    s.click('1', tape_row_14_is(" 1    "));  // M, which the loop adds to A
    s.click('r', [](const ScreenCells& c) { return c.text(14, 39, 3) == "ON "; });
    s.click_blind('A');
    s.click('V', tape_row_14_is("001  AV "));
    s.click('+', tape_row_14_is("002   + "));
    s.click_blind('A');
    s.click(key_diamond, tape_row_14_is(std::string("003  A") + key_diamond + " "));
    s.click('V', tape_row_14_is("004   V "));
    s.click('r', [](const ScreenCells& c) { return c.text(14, 39, 3) == "OFF"; });
}

void run_counting_loop(Session& s, long at_least) {
    s.click_quick(
        'V',
        [at_least](const ScreenCells& c) {
            std::vector<long> v = printed_a_values({tape_text(c, 14)});
            // At least, not equal, since the program may have printed further values between two
            // looks at the screen.
            return !v.empty() && v.back() >= at_least;
        },
        "the program printing A");
}

std::vector<long> printed_a_values(const std::vector<std::string>& lines) {
    std::vector<long> values;
    // A printed value fills 24 columns, followed by two blanks, A and the diamond. atol skips the
    // leading blanks, so 22 blanks and 12 give 12.
    for (const std::string& line : lines)
        if (line.size() == 28 && line.substr(24) == std::string("  A") + key_diamond)
            values.push_back(std::atol(line.substr(0, 24).c_str()));
    return values;
}

std::vector<long> shown_a_values(const ScreenCells& c) {
    std::vector<long> shown;
    for (int row = 1; row <= 14; ++row) {
        std::vector<long> v = printed_a_values({tape_text(c, row)});
        shown.insert(shown.end(), v.begin(), v.end());
    }
    return shown;
}

}  // namespace lumo::e2e
