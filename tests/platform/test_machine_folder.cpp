// The machine folder a program works in: the current one, or the user's own made and kept up
// to date from the template, never touching what the user keeps there.
#include "platform/machine_folder.hpp"

#include <gtest/gtest.h>

#include "tests/support/test_support.hpp"

namespace {

namespace fs = std::filesystem;
using lumo::testing::CaseName;
using lumo::testing::file_bytes;
using lumo::testing::put_file;
using lumo::testing::TempFolder;

struct UserFolderCase {
    const char* name;
    // Null means that the variable is not set, which the cases keep apart from an empty string.
    const char* xdg;
    const char* home;
    // An empty text stands for an empty path, the answer when neither variable gives a usable
    // folder.
    const char* want;
};

class UserFolder : public ::testing::TestWithParam<UserFolderCase> {};

TEST_P(UserFolder, FollowsTheXdgRules) {
    const UserFolderCase& c = GetParam();
    EXPECT_EQ(lumo::user_machine_folder(c.xdg, c.home), fs::path(c.want));
}

// Only absolute paths count. A relative or empty XDG folder is passed over in favour of the home
// folder, and a relative home leaves nothing to fall back on, so the result is empty rather than a
// path that depends on where the program was started.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserFolder,
    ::testing::Values(UserFolderCase{"xdg_first", "/d", "/h", "/d/lumo"},
                      UserFolderCase{"home_without_xdg", nullptr, "/h", "/h/.local/share/lumo"},
                      UserFolderCase{"empty_xdg_ignored", "", "/h", "/h/.local/share/lumo"},
                      UserFolderCase{"relative_xdg_ignored", "d", "/h", "/h/.local/share/lumo"},
                      UserFolderCase{"relative_home_is_none", nullptr, "h", ""},
                      UserFolderCase{"neither", nullptr, nullptr, ""}),
    CaseName());

// A template as the build or an install holds it, and an installed program beside it.
struct Install {
    // Has to stay the first member: the two paths below are built from it, and members are
    // initialised in the order of their declaration.
    TempFolder root{"lumo_install"};
    fs::path tmpl = root.path() / "share" / "lumo" / "template";
    // Only a path: the constructor makes its bin folder but no program file. The search for the
    // template works from the place alone.
    fs::path exe = root.path() / "bin" / "lumosim";

    Install() {
        fs::create_directories(tmpl / "schermi");
        fs::create_directories(tmpl / "schede");
        fs::create_directories(exe.parent_path());
        // The contents carry "v2" so that the tests can tell a file copied from the template from
        // an older one the user's folder already had.
        put_file(tmpl / "lumo.asc", "map v2");
        put_file(tmpl / "lumo.tbl", "table v2");
        put_file(tmpl / "lumolib.001", "head v2");
        put_file(tmpl / "lumolib.002", "tail v2");
        put_file(tmpl / "lumo.inf", " 2 \r\nOFF\r\nOFF\r\nUNLOCK\r\n");
        put_file(tmpl / "schermi" / "lumo.bld", "picture v2");
        put_file(tmpl / "schermi" / "lumohlp1.bld", "help v2");
        put_file(tmpl / "schede" / "lumocard.901", "example 901");
        put_file(tmpl / "schede" / "index", "index of the examples");
    }
};

TEST(TemplateFolder, IsFoundBesideTheProgram) {
    Install in;
    EXPECT_EQ(lumo::template_folder(in.exe), in.tmpl);
    // A build tree: bin/ beside machine/.
    fs::rename(in.tmpl, in.root.path() / "machine");
    // The same folder has only been moved, so a different answer can come from nothing but its
    // place relative to the program.
    EXPECT_EQ(lumo::template_folder(in.exe), in.root.path() / "machine");
    fs::remove_all(in.root.path() / "machine");
    // With neither place filled the answer is an empty path, which callers have to check for.
    EXPECT_EQ(lumo::template_folder(in.exe), fs::path());
}

TEST(PrepareUserFolder, MakesANewFolderFromTheTemplate) {
    Install in;
    // None of the folders from "home" down exist yet, so the whole chain has to be made.
    fs::path user = in.root.path() / "home" / ".local" / "share" / "lumo";
    lumo::PrepareResult r = lumo::prepare_user_folder(in.tmpl, user);
    EXPECT_TRUE(r.made);
    // The text after << is evaluated only when the check fails, which is when there is a first
    // problem to show. With an empty list front() is not called.
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    for (const char* f :
         {"lumo.asc", "lumo.tbl", "lumolib.001", "lumolib.002", "lumo.inf", "schermi/lumo.bld",
          "schermi/lumohlp1.bld", "schede/lumocard.901", "schede/index"})
        EXPECT_EQ(file_bytes(user / f), file_bytes(in.tmpl / f)) << f;
}

TEST(PrepareUserFolder, RefreshesTheProgramsFilesAndKeepsTheUsers) {
    Install in;
    fs::path user = in.root.path() / "user";
    fs::create_directories(user / "schermi");
    fs::create_directories(user / "schede");
    // What belongs to the user: settings, printed output, cards and the card index. Three of
    // these, lumo.inf, the index and card 901, exist in the template under the same name, so they
    // show that the user's copy wins.
    const std::pair<const char*, const char*> users[] = {
        {"lumo.inf", " 4 \r\nON\r\nON\r\nLOCK\r\n"},
        {"lumo.prn", "the user's tape"},
        {"lumodbg.prn", "the user's trace"},
        {"schede/index", "the user's own index"},
        {"schede/lumocard.901", "the user's own card 901"},
        {"schede/lumocard.001", "the user's card 1"},
    };
    for (const auto& [f, bytes] : users) put_file(user / f, bytes);
    // The program's own files, put here in an old state. These must be replaced, unlike the ones
    // above.
    for (const char* f : {"lumo.asc", "lumo.tbl", "lumolib.001", "lumolib.002", "schermi/lumo.bld"})
        put_file(user / f, "old version");
    // A card that only the template has. It must be added, while card 901 next to it stays the
    // user's.
    put_file(in.tmpl / "schede" / "lumocard.902", "example 902, new in this version");

    lumo::PrepareResult r = lumo::prepare_user_folder(in.tmpl, user);
    // The folder was there before the call, so this flag says that it stands ready and not that it
    // was newly created.
    EXPECT_TRUE(r.made);
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    for (const auto& [f, bytes] : users) EXPECT_EQ(file_bytes(user / f), bytes) << f;
    for (const char* f : {"lumo.asc", "lumo.tbl", "lumolib.001", "lumolib.002", "schermi/lumo.bld",
                          "schermi/lumohlp1.bld", "schede/lumocard.902"})
        EXPECT_EQ(file_bytes(user / f), file_bytes(in.tmpl / f)) << f;
}

TEST(PrepareUserFolder, LeavesWhateverStandsAtACardsPlace) {
    Install in;
    fs::path user = in.root.path() / "user";
    fs::create_directories(user / "schede");
    fs::path elsewhere = in.root.path() / "not_a_card";
    // The link points to a path that does not exist. A plain test for existence follows links and
    // would call the card's place free, and a copy made there would then write through the link.
    fs::create_symlink(elsewhere, user / "schede" / "lumocard.901");
    lumo::prepare_user_folder(in.tmpl, user);
    EXPECT_TRUE(fs::is_symlink(user / "schede" / "lumocard.901"));
    // Proves that nothing was written through the link; the line before shows that the link itself
    // was not replaced.
    EXPECT_FALSE(fs::exists(elsewhere));
}

TEST(PrepareUserFolder, SaysWhenTheFolderCannotBeMade) {
    Install in;
    // A plain file where the folder should be, so no folder can be made there.
    put_file(in.root.path() / "plain_file", "");
    lumo::PrepareResult r = lumo::prepare_user_folder(in.tmpl, in.root.path() / "plain_file");
    EXPECT_FALSE(r.made);
    // Must be fatal, because the next line reads the first problem and would do so on an empty
    // list.
    ASSERT_FALSE(r.problems.empty());
    EXPECT_NE(r.problems.front().find("plain_file"), std::string::npos) << r.problems.front();
}

// The choice from the current folder's contents, for the calculator and for the translator.
struct ChoiceCase {
    const char* name;
    std::vector<std::string> here;  // files in the current folder
    // The members from here on have defaults, so a row may leave off its last ones. A row without
    // a folder expects an error.
    bool translator = false;
    bool home_set = true;
    bool template_there = true;
    bool user_folder_ready = false;  // the user's folder complete before the start
    const char* folder = "";         // "here", "user" or "" (no folder: an error)
    const char* error_names = "";    // a text the error must hold
};

class Choice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, WorksHereInTheUsersFolderOrSaysWhyNot) {
    const ChoiceCase& c = GetParam();
    Install in;
    fs::path here = in.root.path() / "work";
    fs::path home = in.root.path() / "home";
    fs::path user = home / ".local" / "share" / "lumo";
    fs::create_directories(here);
    for (const std::string& f : c.here) {
        fs::create_directories((here / f).parent_path());
        // The content does not matter for the choice, only that the file is there. Being unlike
        // "map v2", it also shows below that a file in the user's folder came from the template.
        put_file(here / f, "x");
    }
    // Must come before the template is removed, since the user's folder is filled from it. The
    // case of a ready folder without a template needs both steps in this order.
    if (c.user_folder_ready) lumo::prepare_user_folder(in.tmpl, user);
    if (!c.template_there) fs::remove_all(in.tmpl);
    lumo::ProcessPlaces places{here, in.exe, nullptr, nullptr};
    // Kept in a variable of its own because places holds only a pointer to the characters. A
    // pointer into a temporary string would be invalid by the time the choice is made.
    std::string home_text = home.string();
    if (c.home_set) places.home = home_text.c_str();

    lumo::FolderChoice got = lumo::choose_machine_folder(
        c.translator ? lumo::translator_files : lumo::calculator_files, places);
    const std::string want = c.folder;
    if (want.empty()) {
        // An empty text would be found in any error, so a row that expects an error has to name
        // the text it looks for.
        EXPECT_NE(got.error.find(c.error_names), std::string::npos) << got.error;
        return;
    }
    EXPECT_EQ(got.error, "");
    EXPECT_EQ(got.folder, want == "here" ? here : user);
    // Tells the caller that it works in a folder other than the one it was started in.
    EXPECT_EQ(got.elsewhere, want == "user");
    if (want == "user") {
        EXPECT_EQ(file_bytes(user / "lumo.asc"), "map v2");
    }
}

const std::vector<std::string> calculator_folder = {"lumo.asc", "schermi/lumo.bld", "lumo.inf"};
const std::vector<std::string> translator_folder = {"lumo.tbl", "lumolib.001", "lumolib.002"};

// A current folder with the full set of files is used. One with none of them leads to the user's
// folder. One with only some is an error that names a missing file, rather than a silent move
// elsewhere. What counts depends on the program: cards alone mark a calculator's folder, while the
// translator sees nothing of its own in a full calculator folder and goes to the user's.
INSTANTIATE_TEST_SUITE_P(
    Cases, Choice,
    ::testing::Values(
        ChoiceCase{"complete_folder_is_used", calculator_folder, false, true, true, false, "here"},
        ChoiceCase{"no_machine_files_go_to_the_users_folder",
                   {"notes.txt"},
                   false,
                   true,
                   true,
                   false,
                   "user"},
        ChoiceCase{"settings_alone_name_the_missing_map",
                   {"lumo.inf"},
                   false,
                   true,
                   true,
                   false,
                   "",
                   "lumo.asc"},
        ChoiceCase{"cards_alone_name_the_missing_map",
                   {"schede/lumocard.001"},
                   false,
                   true,
                   true,
                   false,
                   "",
                   "lumo.asc"},
        ChoiceCase{"map_without_picture_names_it",
                   {"lumo.asc"},
                   false,
                   true,
                   true,
                   false,
                   "",
                   "schermi/lumo.bld"},
        ChoiceCase{"no_home_no_folder", {}, false, false, true, false, "", "HOME"},
        ChoiceCase{"no_template_no_new_folder", {}, false, true, false, false, "", "template"},
        ChoiceCase{"no_template_but_a_ready_folder", {}, false, true, false, true, "user"},
        ChoiceCase{"translator_complete_folder", translator_folder, true, true, true, false,
                   "here"},
        ChoiceCase{"translator_in_a_calculator_folder", calculator_folder, true, true, true, false,
                   "user"},
        ChoiceCase{"translator_table_alone_names_a_library",
                   {"lumo.tbl"},
                   true,
                   true,
                   true,
                   false,
                   "",
                   "lumolib.001"}),
    CaseName());

// The template is never a machine folder of the user's: started in it, the programs work in
// the user's folder instead; a user's folder that is the template (through a link) is refused.
TEST(Choice, TheTemplateIsNeverWorkedIn) {
    Install in;
    fs::path home = in.root.path() / "home";
    std::string home_text = home.string();
    // Started in the template itself, which holds the full set of calculator files and would
    // otherwise be used as it stands.
    lumo::FolderChoice got = lumo::choose_machine_folder(
        lumo::calculator_files, {in.tmpl, in.exe, nullptr, home_text.c_str()});
    EXPECT_EQ(got.error, "");
    EXPECT_EQ(got.folder, home / ".local" / "share" / "lumo");
    EXPECT_TRUE(got.elsewhere);

    fs::path data = in.root.path() / "data";
    fs::create_directories(data);
    // With data as the XDG folder the user's folder is data/lumo, and that leads straight back to
    // the template. The two paths differ as text, so the refusal has to see through the link.
    fs::create_directory_symlink(in.tmpl, data / "lumo");
    std::string data_text = data.string();
    got = lumo::choose_machine_folder(lumo::calculator_files,
                                      {in.root.path(), in.exe, data_text.c_str(), nullptr});
    EXPECT_NE(got.error.find("is the template installed with the programs"), std::string::npos)
        << got.error;
    // The template's settings are unchanged after both attempts.
    EXPECT_EQ(file_bytes(in.tmpl / "lumo.inf"), " 2 \r\nOFF\r\nOFF\r\nUNLOCK\r\n");
}

// Started in a folder deleted meanwhile (the shell still in it): the user's folder, and a
// word about the folder that is gone, never a message naming an empty folder.
TEST(Choice, AFolderDeletedMeanwhileIsSaidAndTheUsersFolderUsed) {
    Install in;
    fs::path home = in.root.path() / "home";
    std::string home_text = home.string();
    // An empty path stands for a current folder that no longer exists.
    lumo::FolderChoice got = lumo::choose_machine_folder(
        lumo::calculator_files, {fs::path(), in.exe, nullptr, home_text.c_str()});
    EXPECT_EQ(got.error, "");
    EXPECT_EQ(got.folder, home / ".local" / "share" / "lumo");
    // Fatal, so that the first warning is read only when there is exactly one.
    ASSERT_EQ(got.warnings.size(), 1u);
    EXPECT_EQ(got.warnings[0],
              "the folder this program was started in no longer exists (deleted or moved away)");
    // An empty folder is put into words as "the current folder", so the message has no gap where
    // the path would be.
    EXPECT_EQ(lumo::unreadable_machine_file(fs::path(), {"no_such_file"}),
              "cannot read no_such_file in the current folder (missing or unreadable)");
}

TEST(Choice, InTheUsersFolderItselfRefreshesItWithoutMovingAway) {
    Install in;
    fs::path user = in.root.path() / "data" / "lumo";
    lumo::prepare_user_folder(in.tmpl, user);
    // An outdated map and changed settings in an otherwise complete folder. The map belongs to the
    // program and must be refreshed, the settings belong to the user and must stay.
    put_file(user / "lumo.asc", "old map");
    put_file(user / "lumo.inf", " 7 \r\nOFF\r\nOFF\r\nUNLOCK\r\n");
    std::string data = (in.root.path() / "data").string();
    lumo::FolderChoice got =
        lumo::choose_machine_folder(lumo::calculator_files, {user, in.exe, data.c_str(), nullptr});
    EXPECT_EQ(got.error, "");
    EXPECT_EQ(got.folder, user);
    // False because the user's folder is also the current one. The refresh checked below therefore
    // happens even when the program does not move.
    EXPECT_FALSE(got.elsewhere);
    EXPECT_EQ(file_bytes(user / "lumo.asc"), "map v2");
    EXPECT_EQ(file_bytes(user / "lumo.inf"), " 7 \r\nOFF\r\nOFF\r\nUNLOCK\r\n");
}

}  // namespace
