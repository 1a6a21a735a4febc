// The machine's text files handed to a UTF-8 editor: the copies that are made, taken back and
// removed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "terminal/editor_copies.hpp"
#include "tests/support/test_support.hpp"

namespace lumo::testing {
namespace {

namespace fs = std::filesystem;

// The two files cover both cases of conversion: the index holds byte 0x04, a diamond in the
// machine's character set and three bytes in UTF-8, while lumo.prn is plain ASCII and must come
// out byte for byte the same.
class Copies : public ::testing::Test {
  protected:
    WorkFolder work;
    // enter comes first because the names after it are relative, and the folder schede must be
    // there before its index is written.
    void SetUp() override {
        work.enter("lumo_edit");
        fs::create_directory("schede");
        put_file("schede/index", "901 MCD \x04\r\n");
        put_file("lumo.prn", "  1   +\r\n");
    }
    void TearDown() override { work.leave(); }
};

TEST_F(Copies, ShowUtf8UnderTheSameNamesAndBringBackOnlyWhatChanged) {
    struct stat prn_before {};
    ASSERT_EQ(::stat("lumo.prn", &prn_before), 0);
    // Declared outside the block: the copies are destroyed at its end, and the name is still
    // needed to check that their folder is gone.
    std::string folder;
    {
        auto copies = EditorCopies::make({"schede/index", "lumo.prn", "schede/nuovo"});
        ASSERT_TRUE(copies);
        folder = copies->folder();
        fs::path in(folder);
        EXPECT_EQ(file_bytes(in / "schede/index"), "901 MCD \xE2\x99\xA6\r\n");
        EXPECT_EQ(file_bytes(in / "lumo.prn"), "  1   +\r\n");
        EXPECT_FALSE(fs::exists(in / "schede/nuovo")) << "a file still to be made has no copy";
        // The edit adds a line with C3 A8, which must come back as the single byte 0x8A; CR LF
        // stays as it is.
        put_file(in / "schede/index", "901 MCD \xE2\x99\xA6\r\n902 \xC3\xA8\r\n");
        put_file(in / "schede/nuovo", "\xE2\x86\x93\n");
        EXPECT_TRUE(copies->take_back());
    }
    EXPECT_EQ(file_bytes("schede/index"), "901 MCD \x04\r\n902 \x8A\r\n");
    EXPECT_EQ(file_bytes("schede/nuovo"), "\x19\n");
    struct stat prn_after {};
    ASSERT_EQ(::stat("lumo.prn", &prn_after), 0);
    EXPECT_EQ(prn_after.st_ino, prn_before.st_ino) << "a file left alone is not written again";
    EXPECT_FALSE(fs::exists(folder)) << "the copies go when they are done with";
}

// A copy that is missing is no order to delete: take_back still succeeds and the original keeps
// its bytes.
TEST_F(Copies, ACopyDeletedLeavesItsFileAlone) {
    auto copies = EditorCopies::make({"schede/index"});
    ASSERT_TRUE(copies);
    fs::remove(fs::path(copies->folder()) / "schede/index");
    EXPECT_TRUE(copies->take_back());
    EXPECT_EQ(file_bytes("schede/index"), "901 MCD \x04\r\n");
}

// Each bad name is passed along with the good lumo.prn, so one name that can't be mirrored refuses
// the whole set.
TEST_F(Copies, NamesAndFilesThatCannotBeMirroredAreEditedAsTheyAre) {
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    // One byte over the limit, the smallest size that must be refused.
    put_file("big", std::string(EditorCopies::largest_copied + 1, 'x'));
    const char* refused[] = {"/etc/hostname", "../lumo.prn", "schede/../../x", "fifo", "big", ""};
    for (const char* name : refused)
        EXPECT_FALSE(EditorCopies::make({"lumo.prn", name})) << "[" << name << "]";
}

// TMPDIR naming no folder the copies can go in: /tmp instead, as POSIX has it.
struct TmpdirCase {
    const char* name;
    const char* tmpdir;
    // True makes the path absolute, so that only the missing folder or the plain file is at fault;
    // the empty and relative values must reach TMPDIR unchanged.
    bool in_test_folder;  // the test's folder put in front
};

class UnusableTmpdir : public Copies, public ::testing::WithParamInterface<TmpdirCase> {
  protected:
    // Empty means TMPDIR was not set, which differs from set to "": TearDown then unsets it.
    std::optional<std::string> saved;
    void SetUp() override {
        Copies::SetUp();
        if (const char* t = std::getenv("TMPDIR")) saved = t;
        put_file("a_file", "");
        fs::create_directory("a_folder");
    }
    // The environment belongs to the whole process, so a value left behind would reach the tests
    // that run later.
    void TearDown() override {
        if (saved)
            ::setenv("TMPDIR", saved->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        Copies::TearDown();
    }
};

TEST_P(UnusableTmpdir, CopiesGoToTmp) {
    std::string tmpdir = GetParam().tmpdir;
    if (GetParam().in_test_folder) tmpdir = (work.path() / tmpdir).string();
    ::setenv("TMPDIR", tmpdir.c_str(), 1);
    auto copies = EditorCopies::make({"schede/index"});
    ASSERT_TRUE(copies);
    // rfind from position 0 can match only at the start, so this is a test for the prefix.
    EXPECT_EQ(copies->folder().rfind("/tmp/lumo-edit-", 0), 0u) << copies->folder();
    EXPECT_EQ(file_bytes(fs::path(copies->folder()) / "schede/index"), "901 MCD \xE2\x99\xA6\r\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableTmpdir,
                         ::testing::Values(TmpdirCase{"missing_folder", "no_such_folder", true},
                                           TmpdirCase{"a_file", "a_file", true},
                                           TmpdirCase{"empty", "", false},
                                           TmpdirCase{"relative", "a_folder", false}),
                         CaseName());

}  // namespace
}  // namespace lumo::testing
