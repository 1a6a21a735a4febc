// A file kept to its newest whole lines once it passes its limit.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/file_tail.hpp"
#include "tests/support/test_support.hpp"

namespace lumo {
namespace {

using testing::file_bytes;
using testing::put_file;
using testing::TempFolder;

// Checks keep_file_tail, which shortens a file that has grown past a limit to the newest whole
// lines that fit in a smaller size. The table covers where the cut falls, the next test a file
// that does not exist, and the last a file that another stream is still appending to. The result
// tells whether the file was cut.
struct TailCase {
    const char* name;
    std::string before;
    std::size_t limit, keep;
    bool cut;
    std::string after;
};

// In the second row 18 bytes exceed 12, and the last 10 start inside the b line, so the text is
// kept from the next line on. In the last row keep 50 is taken as 6: the last 6 of 20 bytes start
// at a line end, which leaves the d line.
const TailCase tail_cases[] = {
    {"within the limit: untouched", "one\r\ntwo\r\n", 10, 4, false, "one\r\ntwo\r\n"},
    {"over the limit: whole lines that fit", "aaaa\r\nbbbb\r\ncccc\r\n", 12, 10, true, "cccc\r\n"},
    {"a cut just after a line end keeps that line", "aaaa\r\nbbbb\r\ncccc\r\n", 17, 12, true,
     "bbbb\r\ncccc\r\n"},
    {"a last line longer than the kept part goes too", "a\r\nbbbbbbbbbbbb", 8, 5, true, ""},
    {"a last line without its end is kept when it fits", "aaaa\r\nbbbb\r\ncc", 10, 4, true, "cc"},
    {"keep at or above the limit is taken as half of it", "aaaa\nbbbb\ncccc\ndddd\n", 12, 50, true,
     "dddd\n"},
};

TEST(FileTail, CutToTheNewestWholeLines) {
    for (const auto& c : tail_cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        std::string path = (dir.path() / "lumodbg.prn").string();
        put_file(path, c.before);
        EXPECT_EQ(keep_file_tail(path, c.limit, c.keep), c.cut);
        EXPECT_EQ(file_bytes(path), c.after);
    }
}

TEST(FileTail, MissingFileIsLeftMissing) {
    TempFolder dir;
    std::string path = (dir.path() / "none").string();
    EXPECT_FALSE(keep_file_tail(path, 10, 5));
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The trace file stays open for appending while it is cut: later lines follow the kept ones.
TEST(FileTail, AnAppendingStreamGoesOnAtTheNewEnd) {
    TempFolder dir;
    std::string path = (dir.path() / "lumodbg.prn").string();
    // In append mode each write goes to the file's current end, so a cut leaves no gap before the
    // next line.
    std::FILE* f = std::fopen(path.c_str(), "ab");
    ASSERT_NE(f, nullptr);
    std::string written;
    for (int i = 0; i < 100; ++i) {
        std::string line = "step " + std::to_string(i) + "\r\n";
        std::fputs(line.c_str(), f);
        // Without the flush the line could still sit in the stream's buffer, unseen by the size
        // check.
        std::fflush(f);
        keep_file_tail(path, 100, 40);
    }
    std::fputs("last\r\n", f);
    std::fclose(f);
    std::string kept = file_bytes(path);
    // At most 100 bytes are left after the last check, plus the 6 of the final line.
    EXPECT_LE(kept.size(), 100u + 6);
    EXPECT_EQ(kept.substr(0, 5), "step ");
    // The two last lines take 9 and 6 bytes, 15 together.
    EXPECT_EQ(kept.substr(kept.size() - 15), "step 99\r\nlast\r\n");
}

}  // namespace
}  // namespace lumo
