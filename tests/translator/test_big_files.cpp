// Listings and tables that are no text: huge, binary, with NUL bytes, CR-only line ends, lines
// of 2 MB. The translator reads them within its bounds (lines of up to 1 KiB, up to 8192 of
// them, from a file of up to 16 MiB; a larger one is not read), so lumobas never holds more
// than a few megabytes of any file, nor spends more than the time of 16 MiB on one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "tests/support/run_program.hpp"
#include "translator/text_files.hpp"

namespace lumo {
namespace {

using test::crlf;
using test::put_file;
namespace fs = std::filesystem;

constexpr std::size_t megabyte = 1024 * 1024;
const std::string lumobas = std::string(LUMO_BIN_DIR) + "/lumobas";

// A file of `size` bytes made by repeating `unit`, written a megabyte at a time.
void put_repeated(const fs::path& name, const std::string& unit, std::size_t size) {
    std::string block;
    while (block.size() < megabyte) block += unit;
    std::ofstream out(name, std::ios::binary);
    for (std::size_t done = 0; done < size; done += block.size())
        out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), size - done)));
}

// `count` lines of `length` colons (copied to the output unchanged), a megabyte at a time.
void put_long_lines(const fs::path& name, int count, std::size_t length) {
    std::string block(megabyte, ':');
    std::ofstream out(name, std::ios::binary);
    for (int i = 0; i < count; ++i) {
        for (std::size_t done = 0; done < length; done += block.size())
            out.write(block.data(),
                      static_cast<std::streamsize>(std::min(block.size(), length - done)));
        out << "\r\n";
    }
}

std::string random_bytes(std::size_t size) {
    std::mt19937 random(1965);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

struct Bounded {
    std::vector<std::string> lines;
    bool cut = false;
};

Bounded read_bounded(const fs::path& file) {
    Bounded b;
    b.lines = read_text_lines(file.string(), &b.cut).value();
    return b;
}

struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    bool cut;
};

using namespace std::string_literals;
const std::string at_limit(max_text_line_bytes, 'a');

const ReadCase read_cases[] = {
    {"crlf and lf", "A+\r\nS\nX", {"A+", "S", "X"}, false},
    {"nul bytes stay", "A\0+\r\n\0\r\n"s, {"A\0+"s, "\0"s}, false},
    {"cr alone ends no line", "A+\rS\r", {"A+\rS"}, false},
    {"a line at the limit", at_limit + "\r\nS\r\n", {at_limit, "S"}, false},
    {"a cr right after the limit is the line end", at_limit + "\r\n", {at_limit}, false},
    {"a longer line is cut and the next one read",
     at_limit + "bbb\r\nS\r\n",
     {at_limit, "S"},
     true},
    {"a longer last line without its end", at_limit + "b", {at_limit}, true},
};

TEST(BigTextFiles, LinesAreKeptToTheirBound) {
    test::TempFolder dir;
    for (const ReadCase& c : read_cases) {
        SCOPED_TRACE(c.name);
        put_file(dir.path() / "f", c.bytes);
        Bounded b = read_bounded(dir.path() / "f");
        EXPECT_EQ(b.lines, c.lines);
        EXPECT_EQ(b.cut, c.cut);
    }
}

TEST(BigTextFiles, LinesPastTheCountAreNotRead) {
    test::TempFolder dir;
    std::string bytes;
    for (std::size_t i = 0; i < max_text_lines; ++i) bytes += std::to_string(i) + "\r\n";
    put_file(dir.path() / "exact", bytes);
    Bounded exact = read_bounded(dir.path() / "exact");
    EXPECT_EQ(exact.lines.size(), max_text_lines);
    EXPECT_FALSE(exact.cut);
    put_file(dir.path() / "more", bytes + "\r\n");
    Bounded more = read_bounded(dir.path() / "more");
    EXPECT_EQ(more.lines.size(), max_text_lines);
    EXPECT_EQ(more.lines.back(), std::to_string(max_text_lines - 1));
    EXPECT_TRUE(more.cut) << "an empty line past the count is a line left out";
}

TEST(BigTextFiles, SixteenMegabytesAreReadToTheBoundsOnly) {
    test::TempFolder dir;
    put_repeated(dir.path() / "lines", "A+\r\n", max_text_file_bytes);
    Bounded lines = read_bounded(dir.path() / "lines");
    EXPECT_EQ(lines.lines, std::vector<std::string>(max_text_lines, "A+"));
    EXPECT_TRUE(lines.cut);
    put_repeated(dir.path() / "one", "x", max_text_file_bytes);
    Bounded one = read_bounded(dir.path() / "one");
    EXPECT_EQ(one.lines, std::vector<std::string>{std::string(max_text_line_bytes, 'x')});
    EXPECT_TRUE(one.cut);
}

// A larger file gives no line and counts as cut, and lumobas says so with the bounds: even
// 20 GiB without a line end cost no time.
TEST(BigTextFiles, AFileOverSixteenMegabytesIsNotRead) {
    test::TempFolder dir;
    for (std::uintmax_t size :
         {std::uintmax_t{max_text_file_bytes + 1}, std::uintmax_t{20} << 30}) {
        SCOPED_TRACE(size);
        testing::put_sparse_file(dir.path() / "big", size);
        Bounded big = read_bounded(dir.path() / "big");
        EXPECT_TRUE(big.lines.empty());
        EXPECT_TRUE(big.cut);
    }
}

TEST(BigTextFiles, LumobasRefusesAHugeListingNamingTheBounds) {
    if (!fs::exists(lumobas)) GTEST_SKIP() << lumobas << " is not built";
    test::TempFolder dir;
    put_file(dir.path() / "lumo.tbl", crlf({"A+     K# = 2"}));
    put_file(dir.path() / "lumolib.001", crlf({"REM testa"}));
    put_file(dir.path() / "lumolib.002", crlf({"SYSTEM"}));
    testing::put_sparse_file(dir.path() / "P.LST", std::uintmax_t{20} << 30);
    test::RunResult run = test::run_program({lumobas}, dir.path(), "P.LST\n", 20);
    EXPECT_NE(run.err.find("P.LST is longer than lumobas reads (8192 lines of 1024 bytes, from "
                           "a file of at most 16 MiB): nothing was translated"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(dir.path() / "P.BAS"));
}

// Peak resident memory of one lumobas run in KiB, from the kernel's account of the child. The
// account starts with the test's own memory, which the child holds until its exec: the test
// therefore makes its big files a megabyte at a time, so that its own memory stays as it was.
long lumobas_peak_kib(const fs::path& folder, const std::string& answer) {
    int input[2];
    if (pipe(input) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        int null = ::open("/dev/null", O_WRONLY);
        dup2(input[0], 0), dup2(null, 1), dup2(null, 2);
        ::close(input[1]);
        execl(lumobas.c_str(), lumobas.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(input[0]);
    std::string typed = answer + "\n";
    ssize_t ignored = write(input[1], typed.data(), typed.size());
    (void)ignored;
    ::close(input[1]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

struct BigInput {
    const char* name;
    const char* file;  // the listing or the table
    std::function<void(const fs::path&)> make;
};

// Each at the file bound, so that it is read; a larger one is not read at all (above).
constexpr std::size_t at_bound = max_text_file_bytes;
const BigInput big_inputs[] = {
    {"ListingOfSixteenMegabytesOfSteps", "P.LST",
     [](const fs::path& f) { put_repeated(f, "A+\r\n", at_bound); }},
    {"ListingOfOneLineOfSixteenMegabytes", "P.LST",
     [](const fs::path& f) { put_repeated(f, "x", at_bound); }},
    {"ListingOfTwoMegabyteLines", "P.LST",
     [](const fs::path& f) { put_long_lines(f, 7, 2 * megabyte); }},
    {"ListingOfRandomBytes", "P.LST",
     [](const fs::path& f) { put_repeated(f, random_bytes(megabyte), at_bound); }},
    {"ListingWithCarriageReturnsAlone", "P.LST",
     [](const fs::path& f) { put_repeated(f, "A+\r", at_bound); }},
    {"TableOfSixteenMegabytes", "lumo.tbl",
     [](const fs::path& f) { put_repeated(f, "A+     K# = 2\r\n", at_bound); }},
};

void PrintTo(const BigInput& b, std::ostream* os) {
    *os << b.name;
}

class BigInputs : public ::testing::TestWithParam<BigInput> {
  protected:
    test::TempFolder dir;
    void SetUp() override {
        if (!fs::exists(lumobas)) GTEST_SKIP() << lumobas << " is not built";
        put_file(dir.path() / "lumo.tbl", crlf({"A+     K# = 2"}));
        put_file(dir.path() / "lumolib.001", crlf({"REM testa"}));
        put_file(dir.path() / "lumolib.002", crlf({"SYSTEM"}));
        put_file(dir.path() / "P.LST", crlf({"A+"}));
    }
};

TEST_P(BigInputs, AreTranslatedInBoundedMemory) {
    long small = lumobas_peak_kib(dir.path(), "P.LST");
    ASSERT_GT(small, 0) << "lumobas did not end with exit status 0";
    GetParam().make(dir.path() / GetParam().file);
    long big = lumobas_peak_kib(dir.path(), "P.LST");
    ASSERT_GT(big, 0) << "lumobas did not end with exit status 0";
    EXPECT_LT(big - small, 32 * 1024) << "KiB more than for a one-line listing";
    // Whatever became of the translation, the output holds no more than the bounds allow.
    std::error_code ec;
    auto out_size = fs::file_size(dir.path() / "P.BAS", ec);
    if (!ec) {
        EXPECT_LT(out_size, 2 * max_text_lines * (max_text_line_bytes + 2));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BigInputs, ::testing::ValuesIn(big_inputs),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace lumo
