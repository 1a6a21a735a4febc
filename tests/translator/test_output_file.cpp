// NAME.BAS is replaced only by a whole translation: whatever makes an attempt fail leaves an
// earlier NAME.BAS as it was and no part-file beside it, a link planted at NAME.BAS is
// replaced and never followed, a file-size limit fails the write like a full disk, and on
// plain lines an output that cannot be written is said on standard error and in the exit
// status.
#include <gtest/gtest.h>

#include <set>

#include "platform/headless.hpp"
#include "tests/support/file_size_limit.hpp"
#include "tests/support/run_program.hpp"
#include "translator/lumobas_flow.hpp"
#include "translator/screen_sink.hpp"
#include "translator/text_files.hpp"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using test::crlf;
using test::file_bytes;
using test::put_file;
using Lines = std::vector<std::string>;

const std::string lumobas = std::string(LUMO_BIN_DIR) + "/lumobas";
const std::string earlier = crlf({"REM a good translation of yesterday", "SYSTEM"});

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

void put_machine_files(const fs::path& folder) {
    put_file(folder / "lumo.tbl", crlf({"A+     K# = 2: GOSUB SOMMA"}));
    put_file(folder / "lumolib.001", crlf({"REM testa"}));
    put_file(folder / "lumolib.002", crlf({"REM coda", "SYSTEM"}));
    put_file(folder / "P.LST", crlf({"A+", "A+"}));
}

struct FailedAttempt {
    const char* what;
    std::function<void(const fs::path&)> spoil;
    Lines answers;
    rlim_t file_size_limit = RLIM_INFINITY;
};

const FailedAttempt failed_attempts[] = {
    {"the tail library missing",
     [](const fs::path& f) { fs::remove(f / "lumolib.002"); },
     {"P.LST", ""}},
    {"the head library missing",
     [](const fs::path& f) { fs::remove(f / "lumolib.001"); },
     {"P.LST", ""}},
    {"a tail library longer than lumobas reads",
     [](const fs::path& f) { put_file(f / "lumolib.002", crlf(Lines(max_text_lines + 1, "R"))); },
     {"P.LST"}},
    {"an unmatched line that would need row 26",
     [](const fs::path& f) { put_file(f / "P.LST", crlf(Lines(343, "?"))); },
     {"P.LST"}},
    {"a disk full after 40 bytes", [](const fs::path&) {}, {"P.LST"}, 40},
};

TEST(OutputFile, AFailedAttemptLeavesAnEarlierTranslationWhole) {
    for (const FailedAttempt& a : failed_attempts) {
        SCOPED_TRACE(a.what);
        test::TempFolder dir;
        put_machine_files(dir.path());
        put_file(dir.path() / "P.BAS", earlier);
        a.spoil(dir.path());
        const auto files = names_in(dir.path());
        HeadlessPlatform screen;
        for (const std::string& answer : a.answers) screen.push_keys(answer + "\r");
        LumobasTrouble trouble;
        {
            test::InFolder here(dir.path());
            PlatformSink sink(screen);
            std::optional<testing::FileSizeLimit> limit;
            if (a.file_size_limit != RLIM_INFINITY) limit.emplace(a.file_size_limit);
            run_lumobas(sink, &trouble);
        }
        EXPECT_EQ(screen.beeps, 1);
        EXPECT_EQ(file_bytes(dir.path() / "P.BAS"), earlier);
        EXPECT_EQ(names_in(dir.path()), files) << "a part-file was left";
    }
}

TEST(OutputFile, APlantedLinkIsReplacedNotFollowed) {
    test::TempFolder outside;
    put_file(outside.path() / "precious", "not to be overwritten\r\n");
    for (const fs::path& target : {outside.path() / "precious", fs::path("/dev/full")}) {
        SCOPED_TRACE(target.string());
        test::TempFolder dir;
        put_machine_files(dir.path());
        fs::create_symlink(target, dir.path() / "P.BAS");
        HeadlessPlatform screen;
        screen.push_keys("P.LST\r");
        {
            test::InFolder here(dir.path());
            PlatformSink sink(screen);
            EXPECT_EQ(run_lumobas(sink), LumobasEnd::screen_kept);
        }
        EXPECT_FALSE(fs::is_symlink(dir.path() / "P.BAS"));
        EXPECT_EQ(file_bytes(dir.path() / "P.BAS"),
                  crlf({"REM testa", "", "K# = 2: GOSUB SOMMA", "K# = 2: GOSUB SOMMA", "",
                        "REM coda", "SYSTEM"}));
    }
    EXPECT_EQ(file_bytes(outside.path() / "precious"), "not to be overwritten\r\n");
}

// The program itself, on plain lines.
class OutputFileOfTheProgram : public ::testing::Test {
  protected:
    test::TempFolder dir;
    void SetUp() override {
        if (!fs::exists(lumobas)) GTEST_SKIP() << lumobas << " is not built";
        put_machine_files(dir.path());
        put_file(dir.path() / "P.BAS", earlier);
    }
};

// Under prlimit --fsize the kernel would end the program with SIGXFSZ halfway through the
// write; it ignores the signal, and the write fails like one on a full disk.
TEST_F(OutputFileOfTheProgram, AFileSizeLimitFailsTheWriteAndIsSaid) {
    const auto files = names_in(dir.path());
    const auto run =
        test::run_program({"/usr/bin/prlimit", "--fsize=40", lumobas}, dir.path(), "P.LST\n");
    EXPECT_EQ(run.status, 1) << "not a success, and no signal's status";
    EXPECT_NE(run.err.find("P.BAS cannot be written"), std::string::npos) << run.err;
    EXPECT_EQ(file_bytes(dir.path() / "P.BAS"), earlier);
    EXPECT_EQ(names_in(dir.path()), files) << "a part-file was left";
}

TEST_F(OutputFileOfTheProgram, AnOutputThatCannotBeWrittenIsSaid) {
    fs::remove(dir.path() / "P.BAS");
    fs::create_directory(dir.path() / "P.BAS");
    const auto run = test::run_program({lumobas}, dir.path(), "P.LST\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("P.BAS cannot be written"), std::string::npos) << run.err;
}

// A folder with the table but without a library is one that misses a file lumobas needs:
// named before anything starts, and P.BAS left as it was. (A library gone while lumobas runs
// is "File non trovato !" and told once the screen has gone: test_flow.cpp.)
TEST_F(OutputFileOfTheProgram, AMissingLibraryIsSaid) {
    fs::remove(dir.path() / "lumolib.002");
    const auto run = test::run_program({lumobas}, dir.path(), "P.LST\n\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "lumobas: cannot read lumolib.002 in the folder " + dir.path().string() +
                           " (missing or unreadable)\n");
    EXPECT_EQ(file_bytes(dir.path() / "P.BAS"), earlier);
}

}  // namespace
}  // namespace lumo
