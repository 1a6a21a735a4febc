// The one bounded reader of the machine's text files: what it takes of a file by the line
// bounds, and a file larger than its bound refused before anything of it is read, so that
// even 20 GiB without a line end cost no time.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/file_lines.hpp"
#include "tests/support/test_support.hpp"

namespace lumo {

// Found by the argument's namespace, for readable failures.
void PrintTo(FileLines::Outcome o, std::ostream* os) {
    const char* names[] = {"read", "not_opened", "too_big", "failed"};
    *os << names[static_cast<int>(o)];
}

namespace {

using testing::put_file;
using testing::put_sparse_file;
using testing::TempFolder;
using Outcome = FileLines::Outcome;
using namespace std::string_literals;

constexpr LineBounds bounds{3, 8, 64};

struct LinesCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    bool cut;
};

const LinesCase lines_cases[] = {
    {"crlf, lf and a last line without its end", "ab\r\ncd\nef", {"ab", "cd", "ef"}, false},
    {"a cr at the very end of the last line goes", "ab\r", {"ab"}, false},
    {"a cr alone ends no line", "a\rb\r\n", {"a\rb"}, false},
    {"nul bytes stay", "a\0b\r\n"s, {"a\0b"s}, false},
    {"a line at the limit keeps its cr out", "12345678\r\n", {"12345678"}, false},
    {"a longer line is cut and the next one read", "123456789\r\nx\r\n", {"12345678", "x"}, true},
    {"lines past the count are left out", "a\nb\nc\nd\n", {"a", "b", "c"}, true},
    {"the count reached at the end leaves nothing out", "a\nb\nc\n", {"a", "b", "c"}, false},
    {"an empty file has no line", "", {}, false},
};

TEST(FileLines, TakeWhatTheLineBoundsAllow) {
    TempFolder dir;
    for (const LinesCase& c : lines_cases) {
        SCOPED_TRACE(c.name);
        put_file(dir.path() / "f", c.bytes);
        FileLines read = read_file_lines((dir.path() / "f").string(), bounds);
        EXPECT_EQ(read.outcome, Outcome::read);
        EXPECT_EQ(read.lines, c.lines);
        EXPECT_EQ(read.cut, c.cut);
    }
}

struct SizeCase {
    const char* name;
    std::uintmax_t size;  // NUL bytes, no line end
    Outcome outcome;
};

const SizeCase size_cases[] = {
    {"at the bound: read", bounds.file_bytes, Outcome::read},
    {"one byte over: refused", bounds.file_bytes + 1, Outcome::too_big},
    {"twenty gibibytes: refused at once", 20ull << 30, Outcome::too_big},
};

TEST(FileLines, AFileOverItsBoundIsRefusedUnread) {
    TempFolder dir;
    for (const SizeCase& c : size_cases) {
        SCOPED_TRACE(c.name);
        put_sparse_file(dir.path() / "f", c.size);
        FileLines read = read_file_lines((dir.path() / "f").string(), bounds);
        EXPECT_EQ(read.outcome, c.outcome);
        EXPECT_TRUE(read.cut);
        if (c.outcome == Outcome::read) {
            EXPECT_EQ(read.lines, std::vector<std::string>{std::string(8, '\0')});
        } else {
            EXPECT_TRUE(read.lines.empty());
            EXPECT_EQ(read.size, c.size);
        }
    }
}

// A file whose size says nothing of what it holds (those of /proc say 0) is still read no
// further than the bound.
TEST(FileLines, AFileLargerThanItsSizeSaysIsReadNoFurtherThanTheBound) {
    FileLines read = read_file_lines("/proc/self/maps", {1000, 8, 64});
    EXPECT_EQ(read.outcome, Outcome::too_big);
    EXPECT_GT(read.size, 64u);
    EXPECT_TRUE(read.lines.empty());
}

TEST(FileLines, WhatCannotBeOpenedSaysWhy) {
    TempFolder dir;
    FileLines missing = read_file_lines((dir.path() / "none").string(), bounds);
    EXPECT_EQ(missing.outcome, Outcome::not_opened);
    EXPECT_EQ(missing.error, ENOENT);
    FileLines folder = read_file_lines(dir.path().string(), bounds);
    EXPECT_EQ(folder.outcome, Outcome::not_opened);
    EXPECT_EQ(folder.error, EISDIR);
}

TEST(FileLines, SizesAreToldInTheirLargestWholeUnit) {
    EXPECT_EQ(byte_size_text(64 * 1024), "64 KiB");
    EXPECT_EQ(byte_size_text(1024 * 1024), "1 MiB");
    EXPECT_EQ(byte_size_text(20ull << 30), "20 GiB");
    EXPECT_EQ(byte_size_text(1024 * 1024 + 1), "1048577 bytes");
    EXPECT_EQ(byte_size_text(1000), "1000 bytes");
}

TEST(SplitTextLines, EitherLineEndAndALastLineWithoutOne) {
    using Lines = std::vector<std::string>;
    const std::pair<std::string, Lines> cases[] = {
        {"", {}},
        {"A+\r\nS\r\n", {"A+", "S"}},
        {"A+\nS\n", {"A+", "S"}},
        {"A+\r\nS", {"A+", "S"}},  // no line end after the last line
        {"A+\nS\r\n", {"A+", "S"}},
        {"\r\n\r\n", {"", ""}},  // empty lines count
        {"\n", {""}},
        {"a\rb\n", {"a\rb"}},  // a lone CR is no line end
        {"end\r", {"end"}},    // a CR at the very end, as a file's last line
    };
    for (const auto& [bytes, lines] : cases) EXPECT_EQ(split_text_lines(bytes), lines);
}

}  // namespace
}  // namespace lumo
