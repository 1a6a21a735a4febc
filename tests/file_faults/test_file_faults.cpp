// lumokeys with the faults of a disk and of a killed process played under it by the shim of
// this folder (file_faults_shim.cpp): a first start killed at any write leaves a machine folder
// the next start completes, a card whose fsync fails is refused with the old one kept, every
// replaced or created file is on disk before its rename and the rename before the program goes
// on, and the temporaries a killed program left are removed by the next one that holds the
// folder's lock.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/machine_template.hpp"
#include "tests/support/test_support.hpp"

namespace {

namespace fs = std::filesystem;
using lumo::testing::CaseName;
using lumo::testing::crlf;
using lumo::testing::file_bytes;
using lumo::testing::put_file;
using lumo::testing::TempFolder;

struct Outcome {
    int status = -1;  // the exit status, 128 + the signal that ended it
    std::string out, err;
};

class FileFaults : public ::testing::Test {
  protected:
    TempFolder root{"lumo_file_faults"};
    fs::path empty = root.path() / "empty";
    fs::path data = root.path() / "data";
    fs::path user = data / "lumo";

    void SetUp() override { fs::create_directories(empty); }

    // lumokeys in `folder`, the shim set up by `shim` ("NAME=value ..."), the script on
    // standard input, the user's folder under the test's own XDG_DATA_HOME.
    Outcome lumokeys(const fs::path& folder, const std::string& script,
                     const std::string& shim = "") {
        put_file(root.path() / "script", script);
        std::string env =
            "XDG_DATA_HOME='" + data.string() + "' ASAN_OPTIONS=verify_asan_link_order=0";
        if (!shim.empty()) env += " LD_PRELOAD='" LUMO_FILE_FAULTS_SHIM "' " + shim;
        std::string line = "cd '" + folder.string() + "' && env " + env +
                           " '" LUMO_BIN_DIR "/lumokeys' < '" + (root.path() / "script").string() +
                           "' > '" + (root.path() / "out").string() + "' 2> '" +
                           (root.path() / "err").string() + "'";
        int raw = std::system(("sh -c \"" + line + "\"").c_str());
        Outcome r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = file_bytes(root.path() / "out");
        r.err = file_bytes(root.path() / "err");
        return r;
    }

    std::vector<std::string> shim_log() {
        std::vector<std::string> lines;
        std::ifstream in(root.path() / "shim.log");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

// Every file under a folder, by its path inside it.
std::set<std::string> files_under(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (!e.is_directory()) names.insert(fs::relative(e.path(), folder).string());
    return names;
}

// The template's files by their path in a machine folder, with the file each is made from.
std::map<std::string, fs::path> template_files() {
    std::map<std::string, fs::path> files;
    std::ifstream list(LUMO_TEMPLATE_LIST);
    for (std::string line; std::getline(list, line);) {
        std::size_t tab = line.find('\t');
        if (tab != std::string::npos) files[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return files;
}

// A first start killed at its first write, its second, and so on to a start that is not killed
// at all: each time the next start completes the folder, every file whole, nothing else left.
TEST_F(FileFaults, AFirstStartKilledAtAnyWriteIsCompletedByTheNext) {
    const std::map<std::string, fs::path> shipped = template_files();
    ASSERT_FALSE(shipped.empty());
    bool killed = true;
    int kill_at = 1;
    for (; killed && kill_at < 200; ++kill_at) {
        fs::remove_all(data);
        Outcome cut = lumokeys(empty, "", "LUMO_SHIM_KILL_AT_WRITE=" + std::to_string(kill_at));
        killed = cut.status == 128 + SIGKILL;
        ASSERT_TRUE(killed || cut.status == 0) << kill_at << ": " << cut.status << cut.err;
        Outcome next = lumokeys(empty, "");
        ASSERT_EQ(next.status, 0) << kill_at << ": " << next.err;
        std::set<std::string> want;
        for (const auto& [name, source] : shipped) {
            want.insert(name);
            EXPECT_TRUE(file_bytes(user / name) == file_bytes(source))
                << name << " after a start killed at write " << kill_at;
        }
        want.insert({"lumo.prn", "lumodbg.prn"});
        EXPECT_EQ(files_under(user), want) << "after a start killed at write " << kill_at;
    }
    EXPECT_GT(kill_at, 10) << "a first start writes every file of the template";
    EXPECT_FALSE(killed) << "a start with more writes than tried";
}

// A disk that cannot put a card on it: the card is refused and the one there kept whole.
TEST_F(FileFaults, ACardWhoseFsyncFailsIsRefusedAndTheOldOneKept) {
    lumo::testing::make_machine_folder(user);
    const std::string old_card = crlf({"S", "#0", "1", "2", "3", "4", "5", "6"});
    put_file(user / "schede" / "lumocard.007", old_card);
    Outcome r = lumokeys(user, "r AV + V ; {pc 7}{enter} {enter} r", "LUMO_SHIM_FAIL_FSYNC=1");
    EXPECT_EQ(file_bytes(user / "schede" / "lumocard.007"), old_card);
    EXPECT_NE(r.err.find("schede/lumocard.007 cannot be written: Input/output error"),
              std::string::npos)
        << r.err;
    std::set<std::string> cards = files_under(user / "schede");
    EXPECT_EQ(cards.count("lumocard.007"), 1u);
    for (const std::string& name : cards)
        EXPECT_EQ(name.find("lumocard.007."), std::string::npos) << name << " left behind";
}

struct DurableCase {
    const char* name;
    const char* script;
    const char* file;  // in the machine folder, written through a temporary
    bool first_start;  // the user's folder made by this start (the file copied from the template)
};

class Durable : public FileFaults, public ::testing::WithParamInterface<DurableCase> {};

// The temporary synced before its rename, the folder synced after it.
TEST_P(Durable, TheFileIsOnDiskBeforeItsRenameAndTheRenameAfterIt) {
    const DurableCase& c = GetParam();
    if (!c.first_start) lumo::testing::make_machine_folder(user);
    Outcome r = lumokeys(c.first_start ? empty : user, c.script,
                         "LUMO_SHIM_LOG='" + (root.path() / "shim.log").string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string target = fs::weakly_canonical(user / c.file).string();
    const std::string folder = fs::path(target).parent_path().string();
    std::vector<std::string> log = shim_log();
    auto renamed = std::find_if(log.begin(), log.end(), [&](const std::string& line) {
        return line.rfind("rename " + target + ".", 0) == 0 && line.size() > target.size() + 1 &&
               line.substr(line.size() - target.size() - 1) == " " + target;
    });
    ASSERT_NE(renamed, log.end()) << "no rename to " << target;
    std::string temp = renamed->substr(7, renamed->size() - 7 - target.size() - 1);
    EXPECT_NE(std::find(log.begin(), renamed, "fsync file " + temp), renamed)
        << temp << " synced before its rename";
    EXPECT_NE(std::find(renamed, log.end(), "fsync folder " + folder), log.end())
        << folder << " synced after the rename";
}

INSTANTIATE_TEST_SUITE_P(Files, Durable,
                         ::testing::Values(DurableCase{"card", "r AV + V ; {pc 7}{enter} r",
                                                       "schede/lumocard.007", false},
                                           DurableCase{"settings", "u {rclick}", "lumo.inf", false},
                                           DurableCase{"example_card_copied", "",
                                                       "schede/lumocard.901", true},
                                           DurableCase{"settings_copied", "", "lumo.inf", true}),
                         CaseName());

// What a program killed while it wrote a file leaves: its temporary, private as mkstemp made it.
void plant_leftover(const fs::path& path, mode_t mode = 0600) {
    put_file(path, "half a file");
    fs::permissions(path, static_cast<fs::perms>(mode));
}

TEST_F(FileFaults, TheNextCalculatorRemovesTheTemporariesAKilledOneLeft) {
    lumo::testing::make_machine_folder(user);
    const char* leftovers[] = {"schede/lumocard.007.Ab12Cd",
                               "schede/index.q9ZZ0a",
                               "lumo.inf.Zx81Qw",
                               "lumo.$$$.k2J9aa",
                               "schermi/lumo.bld.Q1w2E3",
                               "lumo.asc.000aaZ",
                               "lumo.prn.PQ7rst",
                               "schede/index.en.RF96tI",
                               "lumo.sta.u7Yt6R"};
    for (const char* f : leftovers) plant_leftover(user / f);
    // Files of the user's that only look alike: another name, another length, not private.
    const char* kept[] = {"notes.txt.Ab12Cd", "schede/lumocard.007.old", "schede/index.backup",
                          "schede/lumocard.007.Ab12Cd7", "lumo.inf.Zx81Q"};
    for (const char* f : kept) plant_leftover(user / f);
    put_file(user / "schede" / "index.backup", "the user's copy");  // made with the umask's mode
    fs::permissions(user / "schede" / "index.backup", static_cast<fs::perms>(0644));

    Outcome r = lumokeys(user, "1 +");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* f : leftovers) EXPECT_FALSE(fs::exists(user / f)) << f;
    for (const char* f : kept) EXPECT_TRUE(fs::exists(user / f)) << f;
}

}  // namespace
