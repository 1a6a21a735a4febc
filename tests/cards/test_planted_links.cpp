// Symbolic links planted where the program writes its files (a card, the screen save lumo.$$$,
// lumo.inf) are replaced, never followed: the file a link points to is neither changed nor
// created, and the program's file takes the link's place.
#include <filesystem>

#include "card_fixture.hpp"
#include "cards/cards.hpp"
#include "screen/aux_screens.hpp"
#include "screen/screen.hpp"

namespace lumo::testing {
namespace {

using lumo::testing::PrintTo;

namespace fs = std::filesystem;

const std::string victim_text = "the user's own file\n";

struct PlantedLink {
    const char* name;
    const char* link;  // where the program writes
    std::function<void(Machine&, HeadlessPlatform&)> write;
};

class PlantedLinks : public CardTest, public ::testing::WithParamInterface<PlantedLink> {};

void write_a_card(Machine& m, HeadlessPlatform&) {
    set_step(m, 1, "A+");
    write_card(m, 4);
}

// The whole card dialog in write mode: the screen goes to lumo.$$$ and comes back.
void card_dialog(Machine& m, HeadlessPlatform& pf) {
    set_step(m, 1, "A+");
    m.record_switch = "ON";
    derive_switches(m);
    pf.push_keys("7\r");
    card_operation(m);
}

void save_the_screen(Machine& m, HeadlessPlatform&) {
    save_screen(m);
}

void save_the_settings(Machine& m, HeadlessPlatform&) {
    EXPECT_TRUE(save_settings(m));
}

const PlantedLink planted_links[] = {
    {"CardFile", "schede/lumocard.004", write_a_card},
    {"ScreenSaveDuringTheCardDialog", "lumo.$$$", card_dialog},
    {"ScreenSave", "lumo.$$$", save_the_screen},
    {"Settings", "lumo.inf", save_the_settings},
};

TEST_P(PlantedLinks, ToAnExistingFileLeaveItAlone) {
    const PlantedLink& c = GetParam();
    put_file("victim", victim_text);
    fs::create_symlink(fs::absolute("victim"), c.link);
    c.write(m, pf);
    EXPECT_EQ(file_bytes("victim"), victim_text);
    fs::file_status left = fs::symlink_status(c.link);  // the dialog removes its lumo.$$$
    EXPECT_TRUE(!fs::exists(left) || fs::is_regular_file(left)) << "the link was replaced";
}

TEST_P(PlantedLinks, ToNothingCreateNothingThere) {
    const PlantedLink& c = GetParam();
    fs::create_symlink(fs::absolute("created"), c.link);
    c.write(m, pf);
    EXPECT_FALSE(fs::exists(fs::symlink_status("created")));
}

INSTANTIATE_TEST_SUITE_P(Files, PlantedLinks, ::testing::ValuesIn(planted_links), CaseName());

TEST_F(CardTest, TheCardWrittenOverALinkIsTheCard) {
    put_file("victim", victim_text);
    fs::create_symlink(fs::absolute("victim"), "schede/lumocard.004");
    set_step(m, 1, "A+");
    write_card(m, 4);
    EXPECT_EQ(file_bytes("schede/lumocard.004"), crlf({"A+", "#0", "0", "0", "0", "0", "0", "0"}));
}

TEST_F(CardTest, TheScreenSavedOverALinkComesBack) {
    put_file("victim", victim_text);
    fs::create_symlink(fs::absolute("victim"), "lumo.$$$");
    for (std::size_t i = 0; i < pf.video.size(); ++i) pf.video[i] = static_cast<std::uint8_t>(i);
    auto screen = pf.video;
    save_screen(m);
    pf.video.fill(0);
    restore_screen(m);
    EXPECT_EQ(pf.video, screen);
    EXPECT_FALSE(fs::exists(fs::symlink_status("lumo.$$$")));
    EXPECT_EQ(file_bytes("victim"), victim_text);
}

}  // namespace
}  // namespace lumo::testing
