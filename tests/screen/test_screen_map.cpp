// The screen map: reading lumo.asc and the key character of a cell.
#include "platform/fault.hpp"
#include "screen_fixture.hpp"

namespace lumo::testing {
namespace {

// Map row r is "r" as two digits, then the row's own text.
std::string map_file(int lines, const std::string& eol) {
    // Each line is 7 characters before its end, 9 bytes with CR LF. The comma and the trailing
    // blank are there to show that a line is neither split nor trimmed.
    std::string s;
    for (int r = 1; r <= lines; ++r) s += zero_pad(r, 2) + " , x " + eol;
    return s;
}

struct MapCase {
    const char* name;
    std::string content;
    int rows_given;
};

class ScreenMapFile : public ScreenTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(ScreenMapFile, KeepsEachLineWholeAndReportsHowManyRowsItGave) {
    const MapCase& k = GetParam();
    put_file("lumo.asc", k.content);
    // A row left from an earlier map must not survive a shorter file: after the twenty-line case,
    // rows 21 to 25 are expected empty.
    m.screen_map[25] = "old";
    EXPECT_EQ(read_screen_map(m, "lumo.asc"), k.rows_given);
    for (int r = 1; r <= 25; ++r)
        EXPECT_EQ(m.screen_map[r], r <= k.rows_given ? zero_pad(r, 2) + " , x " : "") << r;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ScreenMapFile,
    ::testing::Values(MapCase{"crlf", map_file(25, "\r\n"), 25},
                      MapCase{"lf", map_file(25, "\n"), 25},
                      MapCase{"last_line_unended", map_file(25, "\r\n").substr(0, 25 * 9 - 2), 25},
                      MapCase{"lines_after_the_25th", map_file(30, "\r\n"), 25},
                      MapCase{"only_twenty", map_file(20, "\r\n"), 20}),
    CaseName());

TEST_F(ScreenTest, ScreenMapKeepsBlankLinesAndOtherBytesAsTheyStand) {
    // The empty first line counts as row 1, and a CR without LF stays in its row instead of ending
    // it.
    put_file("lumo.asc", "\r\n  \r\nA\rB\r\n\x9C\x04\xF6\r\n");
    EXPECT_EQ(read_screen_map(m, "lumo.asc"), 4);
    EXPECT_EQ(m.screen_map[1], "");
    EXPECT_EQ(m.screen_map[2], "  ");
    EXPECT_EQ(m.screen_map[3], "A\rB");
    EXPECT_EQ(m.screen_map[4], "\x9C\x04\xF6");
}

// A row of sixty kilobytes keeps its keys and costs no more than its first kilobyte.
TEST_F(ScreenTest, AHugeMapRowKeepsItsKeysWithinBoundedMemory) {
    // The file is about 60,000 bytes, below the 64 KiB limit, so it is read. The rest of the long
    // line must be skipped up to its end, or "AB" would not be row 2.
    put_file("lumo.asc", "12" + std::string(60'000, 'x') + "\r\nAB\r\n");
    EXPECT_EQ(read_screen_map(m, "lumo.asc"), 2);
    EXPECT_EQ(key_at(m, 1, 1), "1");
    EXPECT_EQ(key_at(m, 1, 80), "x");
    EXPECT_LE(m.screen_map[1].size(), 1024u);
    EXPECT_EQ(m.screen_map[2], "AB");
}

// A file far larger than a map is refused before anything of it is read (even 20 GiB without a
// line end cost no time), with the bound in the fault.
TEST_F(ScreenTest, AMapOverSixtyFourKilobytesIsRefusedUnreadAndKeepsTheMap) {
    m.screen_map[1] = "kept";
    // The first size is the smallest one refused, 65537 bytes.
    for (std::uintmax_t size : {std::uintmax_t{64 * 1024 + 1}, std::uintmax_t{20} << 30}) {
        SCOPED_TRACE(size);
        put_sparse_file("lumo.asc", size);
        try {
            read_screen_map(m, "lumo.asc");
            // ADD_FAILURE lets the loop go on to the next size, where FAIL would leave the test.
            ADD_FAILURE() << "no fault";
        } catch (const machine_fault& e) {
            EXPECT_EQ(std::string(e.what()),
                      "screen map lumo.asc is not read: it has " + std::to_string(size) +
                          " bytes, more than the 64 KiB a screen map may have");
        }
        EXPECT_EQ(m.screen_map[1], "kept");
    }
}

TEST_F(ScreenTest, AMissingOrEmptyScreenMapIsAFaultNamingItAndKeepsTheMap) {
    m.screen_map[1] = "kept";
    // The first pass finds no file, since the work folder is fresh; the second finds one of zero
    // bytes.
    for (bool empty : {false, true}) {
        if (empty) put_file("lumo.asc", "");
        try {
            read_screen_map(m, "lumo.asc");
            FAIL() << "no fault";
        } catch (const machine_fault& e) {
            EXPECT_NE(std::string(e.what()).find("lumo.asc"), std::string::npos);
        }
        EXPECT_EQ(m.screen_map[1], "kept");
    }
}

struct KeyCase {
    int row, col;
    const char* key;
};

class KeyAt : public ScreenTest, public ::testing::WithParamInterface<KeyCase> {
  protected:
    void SetUp() override {
        // The base set-up must still run, as it connects the machine to the platform and enters
        // the work folder.
        ScreenTest::SetUp();
        m.screen_map[1] = "789+";
        m.screen_map[11] = std::string(25, ' ') + "\xFB";
        m.screen_map[25] = std::string(78, '.') + "Z";  // 79 characters
    }
};

TEST_P(KeyAt, IsTheMapCharacterOrEmptyPastTheRow) {
    EXPECT_EQ(key_at(m, GetParam().row, GetParam().col), GetParam().key);
}

// Positions outside the map, such as row 0, row 26 or column 0, give an empty key, not a fault. So
// do column 80 of the 79-character row 25 and row 2, which was never filled. A blank inside a row
// is a key of its own, as at row 11, column 25.
INSTANTIATE_TEST_SUITE_P(Cells, KeyAt,
                         ::testing::Values(KeyCase{1, 1, "7"}, KeyCase{1, 4, "+"},
                                           KeyCase{1, 5, ""}, KeyCase{11, 26, "\xFB"},
                                           KeyCase{11, 25, " "}, KeyCase{25, 79, "Z"},
                                           KeyCase{25, 80, ""}, KeyCase{2, 1, ""},
                                           KeyCase{0, 1, ""}, KeyCase{26, 1, ""},
                                           KeyCase{1, 0, ""}));

}  // namespace
}  // namespace lumo::testing
