// mkpictures turns a source into the exact picture bytes and refuses a bad source with a
// message naming the file and line, leaving no picture behind.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "picture_files.hpp"
#include "tests/support/test_support.hpp"

namespace lumo_test {
namespace {

namespace fs = std::filesystem;

// Runs the mkpictures program on small sources written by each test and checks its exit status,
// its messages and the bytes it leaves. A test writes in.pic into the fixture's own temporary
// folder, runs the tool through the shell, then reads out.bld, out.asc and the saved error text
// from the same folder. One test checks a good source cell by cell; the others check that a
// refused source exits with 1 and leaves no out.bld. The source must be written before the run.
class MkPictures : public ::testing::Test {
  protected:
    lumo::testing::TempFolder folder{"lumo_pictures"};
    // Initialised from `folder`, so it has to stay declared after it.
    fs::path dir = folder.path();

    void write_source(const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the whole source is
        // on disk before the tool starts. Binary mode keeps malformed UTF-8 and line ends exactly
        // as given.
        std::ofstream(dir / "in.pic", std::ios::binary) << text;
    }
    // Runs the tool on in.pic; returns its exit status, its messages in `errors`.
    int run(bool with_map, std::string& errors) {
        // The third path is passed only with `with_map`; it is what asks the tool for a screen
        // map.
        std::string command = std::string(LUMO_BIN_DIR) + "/mkpictures '" +
                              (dir / "in.pic").string() + "' '" + (dir / "out.bld").string() + "'" +
                              (with_map ? " '" + (dir / "out.asc").string() + "'" : "") + " 2> '" +
                              (dir / "errors").string() + "'";
        int status = std::system(command.c_str());
        errors = read_bytes((dir / "errors").string());
        // A tool killed by a signal gives -1, so a crash can't pass for the refusal status 1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// Mostly fills a layer up to its 25 rows: one row written out, then 24 more from here.
std::string lines(int count, const std::string& line) {
    std::string out;
    for (int i = 0; i < count; ++i) out += line + "\n";
    return out;
}

TEST_F(MkPictures, BuildsGlyphsColoursAndMapCellForCell) {
    write_source("# a comment\n@colour a 14 1\n@colour b 0 7\n@text\n\xC3\xA9\xE2\x86\x91x\n" +
                 lines(24, "") + "@colours\nab\n" + lines(24, "a") + "@map\n  \xE2\x99\xA6\n" +
                 lines(24, ""));
    std::string errors;
    ASSERT_EQ(run(true, errors), 0) << errors;
    std::string bld = read_bytes((dir / "out.bld").string());
    ASSERT_EQ(bld.size(), picture_size);
    // The length 7 is given because the header holds zero bytes, which would otherwise end the
    // string early.
    EXPECT_EQ(bld.substr(0, 7), std::string("\xFD\x00\xB8\x00\x00\xA0\x0F", 7));
    // é is byte 130, the up arrow 24; a short colour line repeats its last letter.
    EXPECT_EQ(bld.substr(7, 8), std::string("\x82\x1E\x18\x70x\x70 \x70", 8));
    // Column 80 of row 1, far past both the text and the letters "ab": a blank, still in b's
    // colour, 7 * 16 + 0 = 0x70.
    EXPECT_EQ(bld.substr(7 + 79 * 2, 2), std::string(" \x70", 2));
    // 160 cells on is row 3, column 1, where the colour line is "a": 1 * 16 + 14 = 0x1E.
    EXPECT_EQ(bld.substr(7 + 160 * 2, 2), std::string(" \x1E", 2));
    std::string asc = read_bytes((dir / "out.asc").string());
    // Each of the 25 rows is padded to 80 characters and ended by CR LF, 82 bytes in all.
    ASSERT_EQ(asc.size(), 25u * 82u);
    EXPECT_EQ(asc.substr(0, 4), "  \x04 ");
    EXPECT_EQ(asc.substr(80, 2), "\r\n");
}

struct BadSource {
    const char* what;
    std::string source;
    std::string message;  // expected in the error text, after the file name
};

TEST_F(MkPictures, RefusesBadSourcesNamingFileAndLine) {
    const std::string legend = "@colour a 7 0\n";
    const std::string text = "@text\n" + lines(25, "");
    const std::string colours = "@colours\n" + lines(25, "a");
    const BadSource cases[] = {
        {"tab", legend + "@text\n\tx\n" + lines(24, "") + colours, "in.pic:3: character"},
        {"no cp437 glyph", legend + "@text\n\xE2\x82\xAC\n" + lines(24, "") + colours,
         "in.pic:3: character"},
        {"malformed UTF-8", legend + "@text\n\xC3\n" + lines(24, "") + colours, "in.pic:3:"},
        {"81 glyphs", legend + "@text\n" + std::string(81, 'x') + "\n" + lines(24, "") + colours,
         "in.pic:3: line has 81 characters"},
        {"unknown letter", legend + text + "@colours\nab\n" + lines(24, "a"),
         "in.pic:29: colour letter 'b' has no @colour entry"},
        {"empty colour line", legend + text + "@colours\n\n" + lines(24, "a"),
         "in.pic:29: empty colour line"},
        {"colour 16", "@colour a 16 0\n" + text + colours, "in.pic:1: colour '16'"},
        {"letter twice", legend + legend + text + colours,
         "in.pic:2: colour letter 'a' given twice"},
        {"short layer", legend + "@text\n" + lines(20, ""), "@text ends after 20 lines"},
        {"stray line", legend + "hello\n", "in.pic:2: expected @colour"},
        {"no colours", legend + text, "no @colours layer"},
    };
    for (const BadSource& bad : cases) {
        SCOPED_TRACE(bad.what);
        // A picture wrongly left by one case would otherwise make the later ones fail too.
        fs::remove(dir / "out.bld");
        write_source(bad.source);
        std::string errors;
        EXPECT_EQ(run(false, errors), 1);
        EXPECT_NE(errors.find(bad.message), std::string::npos) << errors;
        EXPECT_FALSE(fs::exists(dir / "out.bld"));
    }
}

TEST_F(MkPictures, RefusesAMapRequestWithoutMapLayer) {
    // The text and colour layers are complete, so only the missing @map can be the cause, and even
    // then no picture may stay behind.
    write_source("@colour a 7 0\n@text\n" + lines(25, "") + "@colours\n" + lines(25, "a"));
    std::string errors;
    EXPECT_EQ(run(true, errors), 1);
    EXPECT_NE(errors.find("no @map layer"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(dir / "out.bld"));
}

}  // namespace
}  // namespace lumo_test
