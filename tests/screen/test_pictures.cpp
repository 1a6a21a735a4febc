// Picture files and the screen save: loading, the save and restore round trip, and files
// that are no sound picture.
#include <filesystem>

#include "platform/fault.hpp"
#include "screen_fixture.hpp"

namespace lumo::testing {
namespace {

// The length is given because the header contains zero bytes, at which a string built from the
// plain literal would end.
const std::string picture_header("\xFD\x00\xB8\x00\x00\xA0\x0F", 7);

// A recognisable screen image: cell i holds character i mod 251 and attribute i mod 256.
std::string image_bytes() {
    // The two periods differ so that a shifted image cannot pass for the right one: cell 256 has
    // attribute 0 again, as cell 0 has, but character 256 - 251 = 5.
    std::string bytes;
    for (int i = 0; i < 2000; ++i) {
        bytes.push_back(static_cast<char>(i % 251));
        bytes.push_back(static_cast<char>(i % 256));
    }
    return bytes;
}

TEST_F(ScreenTest, LoadPictureReplacesTheWholeScreenAndLeavesTheCursor) {
    std::filesystem::create_directory("schermi");
    put_file("schermi/lumo.bld", picture_header + image_bytes());
    // The visible cursor and the print position are set apart from each other, and loading must
    // move neither.
    pf.set_cursor(11, 26, true);
    pf.locate(3, 3);
    load_picture(m, "schermi/lumo.bld");
    EXPECT_EQ(std::string(pf.video.begin(), pf.video.end()), image_bytes());
    EXPECT_EQ(pf.cursor_row, 11);
    EXPECT_EQ(pf.cursor_col, 26);
    EXPECT_EQ(pf.print_row, 3);
    // The same file named the DOS way.
    pf.video.fill(0);
    // The screen was zeroed first, so the image found afterwards must come from this load. The
    // backslash path has to reach the file written above with a slash.
    load_picture(m, "schermi\\lumo.bld");
    EXPECT_EQ(std::string(pf.video.begin(), pf.video.end()), image_bytes());
    // Bytes after the image, as some DOS tools leave them, are not looked at.
    put_file("schermi/lumo.bld", picture_header + image_bytes() + "\x1A");
    pf.video.fill(0);
    load_picture(m, "schermi/lumo.bld");
    EXPECT_EQ(std::string(pf.video.begin(), pf.video.end()), image_bytes());
}

struct BadPicture {
    const char* name;
    std::string bytes;  // the file's content; "missing" is no file at all
    bool missing = false;
};

class BadPictureFile : public ScreenTest, public ::testing::WithParamInterface<BadPicture> {};

TEST_P(BadPictureFile, IsAFaultNamingTheFileAndLeavesTheScreenAlone) {
    const BadPicture& k = GetParam();
    if (!k.missing) put_file("pic.bld", k.bytes);
    fill_pattern();
    auto before = pf.video;
    try {
        load_picture(m, "pic.bld");
        // Reached only when load_picture returns without a fault.
        FAIL() << "no fault for " << k.name;
    } catch (const machine_fault& e) {
        EXPECT_NE(std::string(e.what()).find("pic.bld"), std::string::npos) << e.what();
    }
    // The file has to be checked before the first byte goes to the screen; a half-loaded picture
    // would show here.
    EXPECT_EQ(pf.video, before);
}

// The string is taken by value, so picture_header itself stays intact for the other cases.
std::string with_byte(std::string s, std::size_t at, char c) {
    s[at] = c;
    return s;
}

// Each "wrong" case changes one header byte in front of a complete image, so that byte alone must
// cause the fault. "cut_short" lacks just the last of the image's 4000 bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, BadPictureFile,
    ::testing::Values(
        BadPicture{"missing", "", true}, BadPicture{"empty", ""},
        BadPicture{"header_only", picture_header},
        BadPicture{"cut_short", picture_header + image_bytes().substr(0, 3999)},
        BadPicture{"wrong_type", with_byte(picture_header, 0, '\xFE') + image_bytes()},
        BadPicture{"wrong_segment", with_byte(picture_header, 2, '\xB0') + image_bytes()},
        BadPicture{"wrong_offset", with_byte(picture_header, 3, '\x02') + image_bytes()},
        BadPicture{"wrong_length", with_byte(picture_header, 5, '\x9F') + image_bytes()},
        BadPicture{"text_file", "not a picture at all\r\n"}),
    CaseName());

TEST_F(ScreenTest, SaveScreenWritesHeaderAndImageAndHidesTheMouse) {
    mouse_reset(m);
    mouse_show(m);
    ASSERT_TRUE(pf.mouse.cursor_shown());
    fill_pattern();
    save_screen(m);
    EXPECT_FALSE(pf.mouse.cursor_shown());
    std::ifstream in("lumo.$$$", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The save is an ordinary picture file, the same header followed by the video bytes, which is
    // why load_picture's format serves for restoring too.
    EXPECT_EQ(bytes, picture_header + std::string(pf.video.begin(), pf.video.end()));
}

// save_screen hides the mouse and restore_screen shows it again, so the two are used as a pair and
// leave the driver's count where it was.
TEST_F(ScreenTest, RestoreScreenBringsTheSavedScreenBackDeletesTheFileAndShowsTheMouse) {
    mouse_reset(m);
    mouse_show(m);
    fill_pattern();
    auto saved = pf.video;
    save_screen(m);
    pf.cls();
    draw_dialog_box(m, "LETTURA SCHEDA");
    restore_screen(m);
    EXPECT_EQ(pf.video, saved);
    EXPECT_FALSE(exists("lumo.$$$"));
    EXPECT_TRUE(pf.mouse.cursor_shown());
}

TEST_F(ScreenTest, ASaveFileWrittenElsewhereIsWhatRestoreLoads) {
    // A picture saved as lumo.$$$ by another run loads like any picture.
    save_screen(m);
    // The file now differs from the screen that was saved, so the result shows that a sound file
    // goes before the copy in memory.
    put_file("lumo.$$$", picture_header + image_bytes());
    restore_screen(m);
    EXPECT_EQ(std::string(pf.video.begin(), pf.video.end()), image_bytes());
}

struct LostSave {
    const char* name;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*damage)();
};

class LostSaveFile : public ScreenTest, public ::testing::WithParamInterface<LostSave> {};

// Besides the file, save_screen keeps the screen in memory, and restore_screen falls back on it
// when the file is gone or is no sound picture. A damaged file is deleted all the same.
TEST_P(LostSaveFile, RestoreStillBringsTheScreenBack) {
    fill_pattern();
    auto saved = pf.video;
    save_screen(m);
    GetParam().damage();
    pf.cls();
    restore_screen(m);
    EXPECT_EQ(pf.video, saved);
    EXPECT_FALSE(exists("lumo.$$$"));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, LostSaveFile,
    ::testing::Values(LostSave{"deleted", [] { std::filesystem::remove("lumo.$$$"); }},
                      LostSave{"truncated", [] { std::filesystem::resize_file("lumo.$$$", 100); }},
                      LostSave{"overwritten",
                               [] { std::ofstream("lumo.$$$", std::ios::binary) << "garbage"; }}),
    CaseName());

// With a directory of that name in the way the file cannot be created. save_screen must not throw
// for it, since the copy in memory is enough for the restore.
TEST_F(ScreenTest, ASaveThatCannotBeWrittenIsRestoredFromMemory) {
    std::filesystem::create_directory("lumo.$$$");  // blocks the file
    fill_pattern();
    auto saved = pf.video;
    save_screen(m);
    pf.cls();
    restore_screen(m);
    EXPECT_EQ(pf.video, saved);
}

// The mouse is hidden by hand, as a save would have done. The restore must show it again even
// though it ends in a fault; otherwise the count would stay one short and the cursor hidden.
TEST_F(ScreenTest, RestoreWithNothingSavedIsAFaultAndKeepsTheScreenAndTheMouseCount) {
    mouse_reset(m);
    mouse_show(m);
    mouse_hide(m);
    fill_pattern();
    auto before = pf.video;
    EXPECT_THROW(restore_screen(m), machine_fault);
    EXPECT_EQ(pf.video, before);
    EXPECT_TRUE(pf.mouse.cursor_shown());
}

// A restore uses up the save, both the file and the copy in memory. If the copy stayed, the second
// call would put the old pattern over the cleared screen instead of faulting.
TEST_F(ScreenTest, ASecondRestoreDoesNotBringBackAnOldScreen) {
    fill_pattern();
    save_screen(m);
    restore_screen(m);
    pf.cls();
    auto cleared = pf.video;
    EXPECT_THROW(restore_screen(m), machine_fault);
    EXPECT_EQ(pf.video, cleared);
}

}  // namespace
}  // namespace lumo::testing
