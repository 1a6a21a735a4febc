// A machine folder filled from the build's ready one: the program's files refreshed, the
// user's kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/folder_fill.hpp"
#include "tests/support/test_support.hpp"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using testing::file_bytes;
using testing::put_file;
using testing::TempFolder;

// Checks fill_machine_folder against a small template that holds both program files and user
// files. The table test builds a new template and target for each row, plants the user's file if
// the row has one, runs the fill and compares that file's bytes with the expected ones. Two more
// tests cover a target that does not exist yet and a template that does not exist. An empty string
// from the fill means success, and other text describes the problem.
void make_template(const fs::path& dir) {
    fs::create_directories(dir / "schermi");
    fs::create_directories(dir / "schede");
    put_file(dir / "schermi/lumo.bld", "new picture");
    put_file(dir / "lumo.asc", "new map");
    put_file(dir / "lumo.tbl", "new table");
    put_file(dir / "lumo.inf", " 2 \r\nOFF\r\nOFF\r\nUNLOCK\r\n");
    put_file(dir / "schede/index", "shipped index");
    put_file(dir / "schede/lumocard.901", "shipped card");
}

struct FillCase {
    const char* name;
    const char* file;
    const char* users;  // nullptr: the user's folder has none
    const char* after;
};

const FillCase fill_cases[] = {
    {"a picture is the program's: refreshed", "schermi/lumo.bld", "old picture", "new picture"},
    {"the map is the program's: refreshed", "lumo.asc", "old map", "new map"},
    {"the table is the program's: refreshed", "lumo.tbl", "old table", "new table"},
    {"the settings are the user's: kept", "lumo.inf", " 4 \r\nON\r\nON\r\nLOCK\r\n",
     " 4 \r\nON\r\nON\r\nLOCK\r\n"},
    {"settings the user lacks come from the template", "lumo.inf", nullptr,
     " 2 \r\nOFF\r\nOFF\r\nUNLOCK\r\n"},
    {"the user's card index is kept", "schede/index", "my notes", "my notes"},
    {"a shipped card the user lacks is copied", "schede/lumocard.901", nullptr, "shipped card"},
    {"a shipped card the user rewrote is kept", "schede/lumocard.901", "my card", "my card"},
    {"the user's own card is kept", "schede/lumocard.001", "card one", "card one"},
};

TEST(FolderFill, ProgramsFilesRefreshedUsersFilesKept) {
    for (const auto& c : fill_cases) {
        SCOPED_TRACE(c.name);
        TempFolder from, to;
        make_template(from.path());
        // Planting the file before the fill is what tells refreshing from keeping. Without a
        // planted file, the row checks that the template's file is copied in.
        if (c.users) {
            fs::create_directories((to.path() / c.file).parent_path());
            put_file(to.path() / c.file, c.users);
        }
        EXPECT_EQ(fill_machine_folder(from.path().string(), to.path().string()), "");
        EXPECT_EQ(file_bytes(to.path() / c.file), c.after);
    }
}

TEST(FolderFill, AnEmptyFolderGetsEverythingAndItsCardFolder) {
    TempFolder from, to;
    make_template(from.path());
    // fs::remove deletes a folder only when it is empty, so both files have to go before schede
    // itself.
    fs::remove(from.path() / "schede/index");
    fs::remove(from.path() / "schede/lumocard.901");
    fs::remove(from.path() / "schede");
    // The target lumo does not exist yet, so the fill has to create it as well as its contents.
    EXPECT_EQ(fill_machine_folder(from.path().string(), (to.path() / "lumo").string()), "");
    // The template has lost its schede by now, so this folder cannot come from copying.
    EXPECT_TRUE(fs::is_directory(to.path() / "lumo/schede"));
    EXPECT_EQ(file_bytes(to.path() / "lumo/schermi/lumo.bld"), "new picture");
}

TEST(FolderFill, AMissingTemplateIsNamedAndTheCardFolderStillMade) {
    TempFolder to;
    std::string problem = fill_machine_folder((to.path() / "none").string(), to.path().string());
    // Only part of the message is matched; streaming it shows the whole text when the match fails.
    EXPECT_NE(problem.find("cannot read"), std::string::npos) << problem;
    EXPECT_TRUE(fs::is_directory(to.path() / "schede"));
}

}  // namespace
}  // namespace lumo
