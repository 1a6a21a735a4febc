// lumo.inf in both directions, and the number reading it shares with the card field.

#include "aux_fixture.hpp"
#include "screen/aux_screens.hpp"
#include "tests/support/file_size_limit.hpp"

namespace lumo::testing {
namespace {

using lumo::testing::PrintTo;

// The machine's settings and the exact bytes lumo.inf must then hold.
struct SaveCase {
    const char* name;
    int setting;
    std::string record, program, lock;
    std::string bytes;
};

class SettingsSaved : public AuxTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SettingsSaved, AsFourLines) {
    const SaveCase& c = GetParam();
    m.decimal_setting = c.setting;
    m.record_switch = c.record;
    m.program_switch = c.program;
    m.keyboard_lock = c.lock;
    // Longer than the results below, so any old bytes left behind the new text would break the
    // comparison.
    put_file("lumo.inf", "an old file, longer than the new one\r\n\r\n\r\n\r\n\r\n\r\n");
    ASSERT_TRUE(save_settings(m));
    EXPECT_EQ(file_bytes("lumo.inf"), c.bytes);
}

// The number is written with a blank after it and, unless negative, a blank in front: 2 gives " 2
// ", -3 gives "-3 ". The three texts go out as they are, even in lower case, with a leading blank
// or empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsSaved,
    ::testing::Values(
        SaveCase{"Default", 2, "ON", "OFF", "UNLOCK", " 2 \r\nON\r\nOFF\r\nUNLOCK\r\n"},
        SaveCase{"TwoDigits", 15, "OFF", "ON", "LOCK", " 15 \r\nOFF\r\nON\r\nLOCK\r\n"},
        SaveCase{"Zero", 0, "OFF", "OFF", "LOCK", " 0 \r\nOFF\r\nOFF\r\nLOCK\r\n"},
        SaveCase{"Negative", -3, "OFF", "OFF", "UNLOCK", "-3 \r\nOFF\r\nOFF\r\nUNLOCK\r\n"},
        SaveCase{"TextsUnchanged", 4, "on", " OFF", "", " 4 \r\non\r\n OFF\r\n\r\n"}),
    CaseName());

// The contents of lumo.inf and what the machine must hold after reading them.
struct ReadCase {
    const char* name;
    std::string bytes;  // "-" stands for no file at all
    int setting;
    std::string record, program, lock;
};

class SettingsRead : public AuxTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsRead, GiveSettingAndSwitches) {
    const ReadCase& c = GetParam();
    if (c.bytes != "-") put_file("lumo.inf", c.bytes);
    // Values that no case expects, so a field that reading leaves untouched is noticed, also where
    // a default should be set.
    m.decimal_setting = 9;
    m.record_switch = m.program_switch = m.keyboard_lock = "stale";
    read_settings(m);
    EXPECT_EQ(m.decimal_setting, c.setting);
    EXPECT_EQ(m.record_switch, c.record);
    EXPECT_EQ(m.program_switch, c.program);
    EXPECT_EQ(m.keyboard_lock, c.lock);
}

// The number is rounded half to even and then held to 0 to 15, so 99 gives 15 and -4 gives 0. A
// first line that is there but has no number gives 0, whereas a missing or empty file gives the
// default 2. Lines absent from a short file take their own defaults, as in TwoLines, where the
// record switch is read and the other two become OFF and UNLOCK.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRead,
    ::testing::Values(
        ReadCase{"AsWritten", " 2 \r\nON\r\nOFF\r\nUNLOCK\r\n", 2, "ON", "OFF", "UNLOCK"},
        ReadCase{"TwelveBetweenBlanks", " 12 \r\nOFF\r\nON\r\nLOCK\r\n", 12, "OFF", "ON", "LOCK"},
        ReadCase{"HalfUpToEven", "3.5\r\nOFF\r\nOFF\r\nLOCK\r\n", 4, "OFF", "OFF", "LOCK"},
        ReadCase{"HalfDownToEven", "2.5\r\nOFF\r\nOFF\r\nLOCK\r\n", 2, "OFF", "OFF", "LOCK"},
        ReadCase{"AboveHalf", "2.51\r\nOFF\r\nOFF\r\nLOCK\r\n", 3, "OFF", "OFF", "LOCK"},
        ReadCase{"EmptyFirstLine", "\r\nOFF\r\nOFF\r\nLOCK\r\n", 0, "OFF", "OFF", "LOCK"},
        ReadCase{"NoNumber", "abc\r\nOFF\r\nOFF\r\nLOCK\r\n", 0, "OFF", "OFF", "LOCK"},
        ReadCase{"NumberEndsAtLetter", " 7x9\r\nOFF\r\nOFF\r\nLOCK\r\n", 7, "OFF", "OFF", "LOCK"},
        ReadCase{"BlanksInsideIgnored", " 1 1 \r\nOFF\r\nOFF\r\nLOCK\r\n", 11, "OFF", "OFF",
                 "LOCK"},
        ReadCase{"LowerCaseKept", " 2 \r\non\r\nOff\r\nunlock\r\n", 2, "on", "Off", "unlock"},
        ReadCase{"TextsTakenWhole", " 2 \r\n ON \r\nOFF,1\r\n\r\n", 2, " ON ", "OFF,1", ""},
        ReadCase{"LineFeedsOnly", " 5 \nON\nON\nLOCK\n", 5, "ON", "ON", "LOCK"},
        ReadCase{"LastLineWithoutEnd", " 5 \r\nON\r\nON\r\nLOCK", 5, "ON", "ON", "LOCK"},
        ReadCase{"LaterLinesNotRead", " 5 \r\nON\r\nON\r\nLOCK\r\nextra\r\n", 5, "ON", "ON",
                 "LOCK"},
        ReadCase{"AboveFifteen", " 99 \r\nOFF\r\nOFF\r\nLOCK\r\n", 15, "OFF", "OFF", "LOCK"},
        ReadCase{"Huge", "123456789012345678901234567890\r\nOFF\r\nOFF\r\nLOCK\r\n", 15, "OFF",
                 "OFF", "LOCK"},
        ReadCase{"Negative", "-4 \r\nOFF\r\nOFF\r\nLOCK\r\n", 0, "OFF", "OFF", "LOCK"},
        ReadCase{"Missing", "-", 2, "OFF", "OFF", "UNLOCK"},
        ReadCase{"EmptyFile", "", 2, "OFF", "OFF", "UNLOCK"},
        ReadCase{"TwoLines", " 6 \r\nON\r\n", 6, "ON", "OFF", "UNLOCK"}),
    CaseName());

// Uses a name other than the default for both calls, and a second machine, so the values can only
// have come through the file.
TEST_F(AuxTest, SettingsComeBackAfterSaving) {
    m.decimal_setting = 11;
    m.record_switch = "ON";
    m.program_switch = "ON";
    m.keyboard_lock = "LOCK";
    ASSERT_TRUE(save_settings(m, "other.inf"));
    Machine fresh;
    read_settings(fresh, "other.inf");
    EXPECT_EQ(fresh.decimal_setting, 11);
    EXPECT_EQ(fresh.record_switch, "ON");
    EXPECT_EQ(fresh.program_switch, "ON");
    EXPECT_EQ(fresh.keyboard_lock, "LOCK");
}

TEST_F(AuxTest, SettingsThatCannotBeWrittenReportFalse) {
    EXPECT_FALSE(save_settings(m, "no_such_folder/lumo.inf"));
    // A folder that is not empty can neither be opened for writing nor be replaced by renaming a
    // file over it.
    std::filesystem::create_directories("lumo.inf/inside");
    EXPECT_FALSE(save_settings(m)) << "a folder where lumo.inf should be";
}

// A save that breaks off halfway must leave the earlier file byte for byte, so the new text may
// not be written straight over it.
TEST_F(AuxTest, FailedSaveKeepsTheOldSettings) {
    const std::string old = " 7 \r\nON\r\nOFF\r\nLOCK\r\n";
    put_file("lumo.inf", old);
    // Makes the new text long, so that writing it runs into the limit set below.
    m.record_switch = std::string(200, 'X');
    bool saved = false;
    {
        // The inner block ends the limit before the checks, which are then free to read files and
        // report.
        FileSizeLimit limit(8);
        saved = save_settings(m);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(file_bytes("lumo.inf"), old);
    int files = 0;
    // With a start position of 0, rfind matches at the beginning of the name only. lumo.inf itself
    // counts as 1, and a leftover whose name begins the same way would make it 2.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("."))
        files += e.path().filename().string().rfind("lumo.inf", 0) == 0;
    EXPECT_EQ(files, 1) << "no temporary file stays";
}

struct NumberCase {
    const char* text;
    long value;
};

// Rounding works on the digits without the sign, which is put back last: "-3.5" has the odd whole
// 3, goes to 4 and gives -4, while "-2.5" stays at -2. One sign is accepted, before any digit or
// point, so "--1" stops at the second sign with 0; blanks are skipped, so "- 5" is -5. In "1.2.3"
// the second point ends the reading with fraction "2", giving 1. Twenty nines reach 999999999
// after nine digits and stay there.
TEST(WholeNumberOf, ReadsAndRounds) {
    const std::vector<NumberCase> cases = {{"", 0},
                                           {"-", 0},
                                           {"+", 0},
                                           {" 42 ", 42},
                                           {"+3", 3},
                                           {"-17", -17},
                                           {"0.5", 0},
                                           {"1.5", 2},
                                           {"2.5", 2},
                                           {"2.50001", 3},
                                           {"-2.5", -2},
                                           {"-3.5", -4},
                                           {"-.4", 0},
                                           {"-.6", -1},
                                           {".5", 0},
                                           {"4.", 4},
                                           {"1.2.3", 1},
                                           {"12a3", 12},
                                           {"--1", 0},
                                           {"1-2", 1},
                                           {"- 5", -5},
                                           {"\t8", 8},
                                           {"007", 7},
                                           {"2.49999", 2},
                                           {"x5", 0},
                                           {"99999999999999999999", 999999999},
                                           {"-99999999999999999999", -999999999}};
    // The text is quoted in the message because blanks and the empty string would otherwise be
    // invisible.
    for (const auto& c : cases) EXPECT_EQ(whole_number_of(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace lumo::testing
