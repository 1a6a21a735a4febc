// The built pictures and the screen map agree: every key is drawn where the map names it,
// the cells the program writes are free, and the auxiliary screens have their spots.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "picture_files.hpp"
#include "platform/cp437.hpp"

namespace lumo_test {
namespace {

// Turns raw code-page-437 bytes into UTF-8 for traces and failure messages only. The comparisons
// in these tests work on the raw bytes, so a result passed through here must not be compared with
// map or picture cells.
std::string shown(const std::string& cp437) {
    return lumo::cp437_to_utf8(cp437);
}

TEST(PictureFiles, EveryPictureHasTheHeaderAndTheWholeScreen) {
    // The length is given because the literal holds NUL bytes: built from the pointer alone, the
    // string would end after its first byte and the comparison below could not match.
    const std::string header("\xFD\x00\xB8\x00\x00\xA0\x0F", 7);
    for (const char* name :
         {"lumo", "lumomem", "lumohlp1", "lumohlp2", "lumohlp3", "lumohlp4", "lumohlp5", "lumohlp6",
          "lumohlp7", "lumohlp1.en", "lumohlp2.en", "lumohlp3.en", "lumohlp4.en", "lumohlp5.en",
          "lumohlp6.en", "lumohlp7.en"}) {
        SCOPED_TRACE(name);
        Picture picture(std::string("schermi/") + name + ".bld");
        EXPECT_EQ(picture.bytes.size(), picture_size);
        // Taking a substring from position 0 does not throw even when the file is empty or short.
        // Such a picture just compares unequal here, and the loop goes on to the next name.
        EXPECT_EQ(picture.bytes.substr(0, 7), header);
    }
}

TEST(ScreenMapFile, HasTwentyFiveFullRowsEndedByCrLf) {
    ScreenMap map("lumo.asc");
    // Stops the test when the number of rows is wrong, while the width check below goes on after a
    // failure and so reports each bad row.
    ASSERT_EQ(map.lines.size(), static_cast<std::size_t>(screen_rows));
    EXPECT_TRUE(map.every_line_crlf);
    for (const std::string& line : map.lines) EXPECT_EQ(line.size(), 80u);
}

// Every key of the machine and every command, with the label its cap shows.
struct KeyCap {
    // The byte that the map holds in the cells of this key. For most keys it is also the label,
    // but 'r', for example, is drawn as REG.
    char key;
    std::string label;  // code-page-437 bytes
};

// One list serves two tests that check it from opposite sides. An entry whose key has no cell in
// the map fails the cap test, and a map cell whose key is not listed here fails the map test. A
// key added to or removed from the map therefore needs the same change here.
const std::vector<KeyCap>& key_caps() {
    static const std::vector<KeyCap> caps = {
        {'0', "0"},
        {'1', "1"},
        {'2', "2"},
        {'3', "3"},
        {'4', "4"},
        {'5', "5"},
        {'6', "6"},
        {'7', "7"},
        {'8', "8"},
        {'9', "9"},
        {'.', "."},
        {'N', "+/-"},
        {'b', "\x1B"},
        {'A', "A"},
        {'B', "B"},
        {'C', "C"},
        {'D', "D"},
        {'E', "E"},
        {'F', "F"},
        {'R', "R"},
        {'/', "/"},
        {'S', "S"},
        {'V', "V"},
        {'W', "W"},
        {'Y', "Y"},
        {'Z', "Z"},
        {'\x04', "\x04"},
        {'*', "*"},
        {'\x19', "\x19"},
        {'\x18', "\x18"},
        {'\x17', "\x17"},
        {'L', "L"},
        {'+', "+"},
        {'-', "-"},
        {'x', "x"},
        {'\xF6', "\xF6"},
        {'\xFB', "\xFB"},
        {'r', "REG"},
        {'p', "PRG"},
        {'k', "BLOC"},
        {'d', "\x11"},
        {'u', "\x10"},
        {'t', "TUTTO"},
        {'O', "O"},
        {'\xF5', "\xF5"},
        {';', "Schede"},
        {'@', "Memoria"},
        {'\\', "Aiuto"},
        {'#', "Indice schede"},
        {'$', "Vedi stampe"},
        {'\x9C', "Cancella"},
    };
    return caps;
}

// A horizontal run of map cells naming the same key: one drawn cap.
struct CapRun {
    int row, first, last;
};

// Collects the runs of a key by going through the map row by row, left to right, with rows and
// columns counted from 1. Cells at (5,10), (5,11) and (6,10) give the runs {5,10,11} and
// {6,10,10}: a cap two rows high comes back as two runs, one above the other. A key that is not in
// the map gives an empty vector.
std::vector<CapRun> runs_of(const ScreenMap& map, char key) {
    std::vector<CapRun> runs;
    for (int r = 1; r <= screen_rows; ++r)
        for (int c = 1; c <= screen_columns; ++c) {
            if (map.key(r, c) != key) continue;
            // Only the last run can still grow, because the scan moves left to right. The row test
            // is needed too: without it a run ending at column 9 of one row would swallow a cell
            // at column 10 of a later one.
            if (!runs.empty() && runs.back().row == r && runs.back().last == c - 1)
                runs.back().last = c;
            else
                runs.push_back({r, c, c});
        }
    return runs;
}

class MachinePicture : public ::testing::Test {
  protected:
    // GoogleTest makes a new fixture object for each test, so the picture and the map are read
    // afresh and no test sees another's state.
    Picture picture{"schermi/lumo.bld"};
    ScreenMap map{"lumo.asc"};
    // A fatal failure in SetUp keeps the test body from running, so the cell lookups in the tests
    // below are not made on an incomplete picture.
    void SetUp() override { ASSERT_TRUE(picture.complete()); }
};

TEST_F(MachinePicture, EveryKeyIsACapShowingItsLabelWhereTheMapNamesIt) {
    for (const KeyCap& cap : key_caps()) {
        SCOPED_TRACE("key " + shown(std::string(1, cap.key)));
        std::vector<CapRun> runs = runs_of(map, cap.key);
        // Ends the whole test, so the keys listed after a missing one are not checked in that run.
        ASSERT_FALSE(runs.empty()) << "the map has no cell for this key";
        for (const CapRun& run : runs) {
            SCOPED_TRACE("row " + std::to_string(run.row) + " columns " +
                         std::to_string(run.first) + "-" + std::to_string(run.last));
            // Only the cells of the run are read, both ends included, so a label that sticks out
            // of the clickable cells is not found. "Indice schede" thus needs a run of at least 13
            // cells. Blanks around the label do no harm, since it is searched for as a part of the
            // text. Each run is checked by itself: a key with several runs must show its label in
            // every one.
            std::string drawn = picture.text(run.row, run.first, run.last);
            EXPECT_NE(drawn.find(cap.label), std::string::npos)
                << "cap shows '" << shown(drawn) << "'";
            for (int c = run.first; c <= run.last; ++c)
                EXPECT_EQ(picture.attr(run.row, c), picture.attr(run.row, run.first))
                    << "a cap has one colour, column " << c;
        }
    }
}

// A cap's colour stops where its map cells stop: a cap drawn wider or taller than the
// map would leave part of the key dead to clicks.
TEST_F(MachinePicture, NoCapColourSpillsBeyondItsMapCells) {
    // Starts from each cell that names a key and looks at its four direct neighbours. A neighbour
    // of another colour is the cap's edge and is fine; one of the same colour has to belong to a
    // key as well.
    for (int r = 1; r <= screen_rows; ++r)
        for (int c = 1; c <= screen_columns; ++c) {
            char key = map.key(r, c);
            if (key == ' ') continue;
            std::uint8_t attr = picture.attr(r, c);
            for (int dc : {-1, 1}) {
                int nc = c + dc;
                // The column range is tested first, so that the short circuit keeps the colour
                // lookup on the screen: at column 80 the right-hand neighbour would be 81.
                if (nc < 1 || nc > screen_columns || picture.attr(r, nc) != attr) continue;
                // Sideways the neighbour must name the very same key, so two different caps of one
                // colour may not touch in a row without a cell of another colour between them.
                EXPECT_EQ(map.key(r, nc), key) << "row " << r << " column " << nc;
            }
            for (int dr : {-1, 1}) {
                int nr = r + dr;
                if (nr < 1 || nr > screen_rows || picture.attr(nr, c) != attr) continue;
                // Up and down any key will do, which is looser than the sideways rule: caps of the
                // same colour may be stacked directly on each other, but their colour may not run
                // on into a cell without a key.
                EXPECT_NE(map.key(nr, c), ' ') << "row " << nr << " column " << c;
            }
        }
}

TEST_F(MachinePicture, TheMapNamesOnlyKeysOfTheMachine) {
    // The way back from the cap test: that one goes from the list to the map, this one from the
    // map to the list. Together they hold the two sets of keys equal.
    std::set<char> known;
    for (const KeyCap& cap : key_caps()) known.insert(cap.key);
    for (int r = 1; r <= screen_rows; ++r)
        for (int c = 1; c <= screen_columns; ++c) {
            char key = map.key(r, c);
            if (key != ' ') {
                EXPECT_TRUE(known.count(key))
                    << "row " << r << " column " << c << ": " << shown(std::string(1, key));
            }
        }
}

struct PanelEntry {
    int row;
    int last_column;  // the entry runs from column 61
    char key;
};

TEST_F(MachinePicture, CommandPanelEntriesAreBlueOnLightGreyFromColumn61) {
    // The entries in rows 2 to 4 are 15 cells wide (61 to 75), those in rows 5 to 7 are 14 (61 to
    // 74). A change of width in the picture has to be made in the map and here as well.
    const PanelEntry entries[] = {{2, 75, ';'}, {3, 75, '@'}, {4, 75, '\\'},
                                  {5, 74, '#'}, {6, 74, '$'}, {7, 74, '\x9C'}};
    for (const PanelEntry& entry : entries) {
        SCOPED_TRACE("row " + std::to_string(entry.row));
        for (int c = 61; c <= entry.last_column; ++c) {
            // A text-mode attribute holds the background in its high half and the foreground in
            // its low half: 113 is 7 * 16 + 1, light grey behind blue.
            EXPECT_EQ(picture.attr(entry.row, c), 113) << "column " << c;
            EXPECT_EQ(map.key(entry.row, c), entry.key) << "column " << c;
        }
        EXPECT_NE(map.key(entry.row, 60), entry.key) << "the entry starts at column 61";
    }
}

// The cells the program writes over the picture: no key may lie there, and each field but
// the tape has a label next to it.
struct Field {
    const char* what;
    // Rows and columns count from 1, and both the first and the last column belong to the field.
    int row, first, last;
};

TEST_F(MachinePicture, ProgramWrittenFieldsAreFreeAndLabelled) {
    const Field fields[] = {
        {"record switch", 14, 39, 41}, {"program switch", 14, 45, 47},
        {"keyboard lock", 14, 52, 55}, {"ready light", 14, 59, 66},
        {"error light", 14, 67, 70},   {"decimal setting", 20, 59, 60},
        {"timer", 25, 60, 79},
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(field.what);
        for (int c = field.first; c <= field.last; ++c)
            EXPECT_EQ(map.key(field.row, c), ' ') << "column " << c;
        // A letter anywhere in the row above or below counts as a label, from three columns left
        // of the field to three right of it. For the decimal setting (row 20, columns 59 to 60)
        // that means rows 19 and 21, columns 56 to 63. The words themselves are not compared.
        bool label = false;
        for (int r : {field.row - 1, field.row + 1})
            for (int c = field.first - 3; c <= field.last + 3; ++c)
                if (r >= 1 && r <= screen_rows && c >= 1 && c <= screen_columns &&
                    std::isalpha(picture.ch(r, c)))
                    label = true;
        EXPECT_TRUE(label) << "no label in the rows above and below";
    }
    // The tape takes rows 1 to 14 of columns 7 to 34, which is 28 cells a row.
    for (int r = 1; r <= 14; ++r)
        for (int c = 7; c <= 34; ++c) EXPECT_EQ(map.key(r, c), ' ') << "tape " << r << "," << c;
}

TEST_F(MachinePicture, DecimalKeysAndTimerResetSitNextToTheirFields) {
    // The setting fills columns 59 and 60, so the key may touch it at 58 or leave one column free
    // and end at 57. The next line asks the same on the right with 61 and 62.
    EXPECT_TRUE(map.key(20, 57) == 'd' || map.key(20, 58) == 'd');
    EXPECT_TRUE(map.key(20, 61) == 'u' || map.key(20, 62) == 'u');
    // The timer ends at column 79, so the one cell beside it in its row is column 80. The reset
    // key may lie there or in the row above, at any column from 60 to 80.
    bool reset_beside_timer = map.key(25, 80) == '\xF5';
    for (int c = 60; c <= 80; ++c) reset_beside_timer |= map.key(24, c) == '\xF5';
    EXPECT_TRUE(reset_beside_timer);
}

// The close spot and page arrows of the auxiliary screens.
struct AuxScreen {
    const char* file;
    bool previous_arrow;  // character 24 at row 2, column 80
    bool next_arrow;      // character 25 at row 25, column 80
};

TEST(AuxiliaryScreens, CloseSpotAndPageArrowsAreExactlyWhereTheyBelong) {
    // The arrows follow the page order: the first help page has no previous one, the last has no
    // next one, and the memory screen has neither. A page added at the end moves the false of
    // next_arrow to the new last row, in both languages.
    const AuxScreen screens[] = {
        {"schermi/lumomem.bld", false, false},    {"schermi/lumohlp1.bld", false, true},
        {"schermi/lumohlp2.bld", true, true},     {"schermi/lumohlp3.bld", true, true},
        {"schermi/lumohlp4.bld", true, true},     {"schermi/lumohlp5.bld", true, true},
        {"schermi/lumohlp6.bld", true, true},     {"schermi/lumohlp7.bld", true, false},
        {"schermi/lumohlp1.en.bld", false, true}, {"schermi/lumohlp2.en.bld", true, true},
        {"schermi/lumohlp3.en.bld", true, true},  {"schermi/lumohlp4.en.bld", true, true},
        {"schermi/lumohlp5.en.bld", true, true},  {"schermi/lumohlp6.en.bld", true, true},
        {"schermi/lumohlp7.en.bld", true, false},
    };
    for (const AuxScreen& screen : screens) {
        SCOPED_TRACE(screen.file);
        Picture picture(screen.file);
        ASSERT_TRUE(picture.complete());
        std::uint8_t close = picture.ch(1, 79);
        // Characters 0, 32 and 255 of code page 437 all look blank, so a spot holding one of them
        // would be there but could not be seen.
        EXPECT_TRUE(close != ' ' && close != 0 && close != 255) << "close spot is not shown";
        // Column 77, two cells to the left in the same row, serves as the colour that the close
        // spot has to differ from.
        EXPECT_NE(picture.attr(1, 79), picture.attr(1, 77)) << "close spot does not stand out";
        // Comparing two truth values checks both ways: the arrow must be there where the table
        // says true and must be missing where it says false. The first help page fails if
        // character 24 stands in its row 2, column 80.
        EXPECT_EQ(picture.ch(2, 80) == 24, screen.previous_arrow);
        EXPECT_EQ(picture.ch(25, 80) == 25, screen.next_arrow);
    }
}

// The English pages keep the Italian pages' layout: page k says it is page k of 7 in its title
// bar, and the title and hint bars and the corner cells have the same colours.
TEST(AuxiliaryScreens, EnglishHelpPagesKeepTheLayoutOfTheItalianOnes) {
    for (int k = 1; k <= 7; ++k) {
        SCOPED_TRACE(k);
        Picture italian("schermi/lumohlp" + std::to_string(k) + ".bld");
        Picture english("schermi/lumohlp" + std::to_string(k) + ".en.bld");
        ASSERT_TRUE(italian.complete() && english.complete());
        // The widths are those of the expected texts: " AIUTO  1/7   " has 14 characters, and the
        // English title in the next check has 13 because HELP is one letter shorter. They fit as
        // long as the page number is a single digit.
        EXPECT_EQ(italian.text(1, 1, 14), " AIUTO  " + std::to_string(k) + "/7   ");
        EXPECT_EQ(english.text(1, 1, 13), " HELP  " + std::to_string(k) + "/7   ");
        // Row 2 is included for the cell of the previous-page arrow, and row 25 holds the
        // next-page arrow as well as the hint bar. Only colours are compared, as the texts differ
        // between the languages.
        for (int row : {1, 2, 25})
            for (int col = 1; col <= 80; ++col)
                EXPECT_EQ(english.attr(row, col), italian.attr(row, col))
                    << "row " << row << ", column " << col;
    }
}

TEST(MemoryScreen, RegisterNamesAndStepNumbersLabelTheirFields) {
    Picture picture("schermi/lumomem.bld");
    ASSERT_TRUE(picture.complete());
    const std::pair<int, const char*> registers[] = {
        {3, "M"},  {5, "A"},   {7, "R"},  {9, "B"},   {10, "B/"}, {11, "C"}, {12, "C/"},
        {13, "D"}, {14, "D/"}, {15, "E"}, {16, "E/"}, {17, "F"},  {18, "F/"}};
    for (const auto& [row, name] : registers) {
        std::string label = picture.text(row, 1, 9);
        // Drops the leading blanks so that the first word can be compared whole: "B" is not
        // satisfied by a row that says "B/". If the nine cells are blank, the erase empties the
        // label and the comparison fails without an exception.
        label.erase(0, label.find_first_not_of(' '));
        EXPECT_EQ(label.substr(0, label.find(' ')), name) << "row " << row;
    }
    for (int block = 0; block < 5; ++block)
        for (int row = 1; row <= 24; ++row) {
            // Room for three digits and the closing NUL. The largest number is 4 * 24 + 24 = 120,
            // so nothing is cut off.
            char number[4];
            std::snprintf(number, sizeof number, "%03d", block * 24 + row);
            // Each block is 9 columns wide: three for the number, one blank, three for the step
            // cell and two up to the next block. The last block starts at 34 + 36 = 70, with its
            // step cells in columns 74 to 76.
            int column = 34 + 9 * block;
            EXPECT_EQ(picture.text(row, column, column + 2), number)
                << "row " << row << " column " << column;
            EXPECT_EQ(picture.text(row, column + 4, column + 6), "   ") << "step cell";
        }
}

}  // namespace
}  // namespace lumo_test
