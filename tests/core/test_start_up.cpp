// Start-up: the state it builds, lumo.inf as found, and register occupancy.
#include "core_fixture.hpp"

namespace lumo::testing {
namespace {

using StartUp = CoreTest;

TEST_F(StartUp, BuildsAClearedMachine) {
    EXPECT_EQ(m.step_pointer, 0);
    EXPECT_EQ(m.character_index, 0);
    // Registers keep numbers as text, so a cleared one reads "0", while a cleared step is the
    // empty text.
    for (int r = 0; r < register_count; ++r) EXPECT_EQ(m.reg[r], "0") << register_names[r];
    EXPECT_EQ(m.r_split, "0");
    for (int n = 1; n <= step_count; ++n) EXPECT_EQ(step(n), "");
    EXPECT_FALSE(m.running);
    EXPECT_TRUE(m.new_number);
    EXPECT_EQ(m.tape_line, std::string(28, ' '));
    // The high four bits of an attribute are the paper and the low four the ink: 10 is bright
    // green on black, 7 * 16 = 112 is black on grey.
    EXPECT_EQ(pf.attr_at(14, 59), 10);    // ready light bright
    EXPECT_EQ(pf.attr_at(1, 7), 7 * 16);  // blank paper
    EXPECT_TRUE(pf.mouse.cursor_shown());
    EXPECT_NE(m.print_file, nullptr);
    EXPECT_NE(m.trace_file, nullptr);
}

struct SettingsCase {
    const char* name;
    std::string file;  // "" for no lumo.inf at all
    int setting;
    std::string record, program, lock, capacity;
};
// An ended machine is reached by nothing: the decimal library's key poll and tone and the
// platform's frame hook go with it, whichever way it ends, and another machine's stay.
TEST_F(StartUp, AnEndedMachineTakesItsHooksAway) {
    // Asserted first, so that the empty hooks below are known to be the work of shut_down.
    ASSERT_TRUE(dec_poll_key);
    ASSERT_TRUE(dec_tone);
    shut_down(m, ShutdownWay::key_o);
    EXPECT_FALSE(dec_poll_key);
    EXPECT_FALSE(dec_tone);
    EXPECT_FALSE(pf.before_frame);

    // The decimal library's hooks are globals that the machines share, while before_frame belongs
    // to one platform. The second start-up takes the globals over, so the late release of m must
    // leave them alone, and only releasing the other machine empties them.
    HeadlessPlatform other_pf;
    Machine other;
    start_up(other, other_pf);
    release_machine(m);
    EXPECT_TRUE(dec_poll_key) << "the machine that runs now keeps its hooks";
    release_machine(other);
    EXPECT_FALSE(dec_poll_key);
    EXPECT_FALSE(other_pf.before_frame);
    EXPECT_EQ(other.print_file, nullptr);
}

using lumo::testing::PrintTo;

class StartUpSettings : public CoreTest, public ::testing::WithParamInterface<SettingsCase> {
  protected:
    // The file has to be in the folder before start-up reads it. An empty text writes no file, so
    // it stands for a missing lumo.inf and not for an empty one.
    void prepare() override {
        if (!GetParam().file.empty()) put_file(dir / "lumo.inf", GetParam().file);
    }
};

// The lines of the file are setting, record, program and lock; the short file gets OFF and UNLOCK
// for its missing lines, as if there were no file. A setting outside 0 to 15 moves to the nearer
// end: 40 becomes 15, -3 becomes 0. Capacity is a one with 22 minus setting zeros, so setting 2
// gives 20 zeros and setting 15 gives 7.
INSTANTIATE_TEST_SUITE_P(
    Files, StartUpSettings,
    ::testing::Values(
        SettingsCase{"missing", "", 2, "OFF", "OFF", "UNLOCK", "100000000000000000000"},
        SettingsCase{"saved", " 5 \r\nON\r\nOFF\r\nLOCK\r\n", 5, "ON", "OFF", "LOCK",
                     "100000000000000000"},
        SettingsCase{"line_feeds_only", " 0 \nOFF\nON\nUNLOCK\n", 0, "OFF", "ON", "UNLOCK",
                     "10000000000000000000000"},
        SettingsCase{"short", " 7 \r\nON\r\n", 7, "ON", "OFF", "UNLOCK", "1000000000000000"},
        SettingsCase{"setting_too_high", " 40 \r\nOFF\r\nOFF\r\nUNLOCK\r\n", 15, "OFF", "OFF",
                     "UNLOCK", "10000000"},
        SettingsCase{"setting_negative", "-3\r\nOFF\r\nOFF\r\nUNLOCK\r\n", 0, "OFF", "OFF",
                     "UNLOCK", "10000000000000000000000"}),
    CaseName());

TEST_P(StartUpSettings, ReadAndCapacityRecomputed) {
    const SettingsCase& c = GetParam();
    EXPECT_EQ(m.decimal_setting, c.setting);
    EXPECT_EQ(m.record_switch, c.record);
    EXPECT_EQ(m.program_switch, c.program);
    EXPECT_EQ(m.keyboard_lock, c.lock);
    EXPECT_EQ(m.capacity, c.capacity);
}

TEST(StartUpFiles, MissingPictureIsNamed) {
    TempFolder folder("lumo_start");
    const fs::path& dir = folder.path();
    write_machine_fixture(dir);
    fs::remove(dir / "schermi" / "lumo.bld");
    InFolder inside(dir);
    HeadlessPlatform pf;
    Machine m;
    try {
        start_up(m, pf);
        ADD_FAILURE() << "start-up went on without its picture";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("schermi/lumo.bld"), std::string::npos);
    }
    // Start-up has to look for the picture before it creates the print file.
    EXPECT_FALSE(fs::exists(dir / "lumo.prn"));  // nothing touched
}

// The further a program reaches, the more registers it fills: none at step 48, F at 49, all six of
// these at 108.
TEST(Occupancy, ThresholdsAndTheLongProgramMarker) {
    Machine m;
    const std::pair<int, const char*> cases[] = {
        {48, ""},          {49, "F"},           {60, "F F/"},           {73, "F F/ E"},
        {84, "F F/ E E/"}, {97, "F F/ E E/ D"}, {108, "F F/ E E/ D D/"}};
    const char* names[] = {"F", "F/", "E", "E/", "D", "D/"};
    for (const auto& [highest, occupied] : cases) {
        m.highest_step = highest;
        std::string got;
        for (const char* name : names)
            if (!is_register_free(m, name)) got += (got.empty() ? "" : " ") + std::string(name);
        EXPECT_EQ(got, occupied) << highest;
        // The marker frees all six names whatever highest_step says. It is taken back so that the
        // next row is judged by its step number again.
        m.long_program = true;
        for (const char* name : names) EXPECT_TRUE(is_register_free(m, name));
        m.long_program = false;
    }
    m.highest_step = 120;
    EXPECT_TRUE(is_register_free(m, "B"));
    m.highest_step = 121;  // recording went past the last step
    for (RegisterIndex r : {reg_m, reg_a, reg_r, reg_b, reg_c_split})
        EXPECT_TRUE(is_register_free(m, r));
    EXPECT_FALSE(is_register_free(m, reg_d_split));
}

}  // namespace
}  // namespace lumo::testing
