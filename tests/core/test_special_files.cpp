// Files of the machine folder that are no regular files: a FIFO nobody writes to, a link to
// /dev/zero (endless bytes, no line end). lumokeys must end promptly with the designed
// outcome instead of waiting or reading for ever: start-up files with their message, lumo.inf
// as if missing, a card (said in its dialog and at the end) or a screen's picture as one that
// cannot be read.
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <functional>

#include "core_fixture.hpp"

namespace lumo::testing {
namespace {

using lumo::testing::PrintTo;

enum class Kind { fifo, dev_zero };

struct SpecialFileCase {
    const char* name;
    const char* file;
    Kind kind;
    const char* script;
    int status;           // lumokeys' exit status
    const char* message;  // in its standard error, or "" for none at all
};

const SpecialFileCase special_files[] = {
    {"MapFifo", "lumo.asc", Kind::fifo, "1", 1, "lumo.asc"},
    {"MapDevZero", "lumo.asc", Kind::dev_zero, "1", 1, "lumo.asc"},
    {"PictureFifo", "schermi/lumo.bld", Kind::fifo, "1", 1, "lumo.bld"},
    {"SettingsFifo", "lumo.inf", Kind::fifo, "1", 0, ""},
    {"SettingsDevZero", "lumo.inf", Kind::dev_zero, "1", 0, ""},
    // The dialog says so until a key is pressed, and why once the machine ends.
    {"CardFifo", "schede/lumocard.001", Kind::fifo, ";{pc 1}{enter}{enter}1", 0, "lumocard.001"},
    {"CardDevZero", "schede/lumocard.001", Kind::dev_zero, ";{pc 1}{enter}{enter}1", 0,
     "lumocard.001"},
    {"MemoryPictureFifo", "schermi/lumomem.bld", Kind::fifo, "@1", 0, ""},
    {"HelpPictureFifo", "schermi/lumohlp1.bld", Kind::fifo, "\\1", 0, ""},
};

class SpecialFiles : public ::testing::TestWithParam<SpecialFileCase> {
  protected:
    TempFolder folder{"lumo_special"};
    fs::path dir = folder.path();

    void SetUp() override { write_machine_fixture(dir); }

    // lumokeys in the folder, stopped after 20 s if it has not ended by then (status 124).
    int run(const std::string& script, std::string& out, std::string& err) {
        put_file(dir / "script.txt", script);
        std::string command = "cd '" + dir.string() +
                              "' && timeout -k 5 20 '" LUMO_BIN_DIR
                              "/lumokeys' < script.txt > out.txt 2> err.txt";
        int raw = std::system(command.c_str());
        out = file_bytes(dir / "out.txt");
        err = file_bytes(dir / "err.txt");
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
};

TEST_P(SpecialFiles, AreRefusedWithoutWaiting) {
    const SpecialFileCase& c = GetParam();
    fs::path file = dir / c.file;
    fs::remove(file);
    if (c.kind == Kind::fifo)
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    else
        fs::create_symlink("/dev/zero", file);
    std::string out, err;
    int status = run(c.script, out, err);
    ASSERT_NE(status, 124) << "lumokeys waited on " << c.file;
    EXPECT_EQ(status, c.status) << err;
    // The machine went on: the digit keyed after the refused file is in M.
    if (c.status == 0) {
        EXPECT_NE(out.find("\"M\":\" 1\""), std::string::npos) << out.substr(0, 200);
    }
    if (*c.message == '\0') {
        EXPECT_EQ(err, "");
    } else {
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SpecialFiles, ::testing::ValuesIn(special_files), CaseName());

}  // namespace
}  // namespace lumo::testing
