// The programs installed as a user would: `cmake --install` of this build into a temporary
// prefix, then run from an empty folder with HOME a temporary folder of their own. They work
// in the user's machine folder made from the installed template, and keep nothing anywhere
// else; a staged (DESTDIR) tree moved elsewhere works just the same.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/harness/tmux_session.hpp"
#include "tests/support/machine_template.hpp"
#include "tests/support/test_support.hpp"

namespace {

namespace fs = std::filesystem;
using lumo::testing::crlf;
using lumo::testing::file_bytes;
using lumo::testing::put_file;
using lumo::testing::TempFolder;
using namespace std::chrono_literals;

// Where an install keeps the machine folder template, under its prefix.
const fs::path template_place = "share/lumo/template";

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs a shell command line, its output and errors kept.
Outcome shell(const std::string& command, const fs::path& scratch) {
    std::string line = "(" + command + ") >'" + (scratch / "out").string() + "' 2>'" +
                       (scratch / "err").string() + "'";
    int raw = std::system(line.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, file_bytes(scratch / "out"),
            file_bytes(scratch / "err")};
}

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// One installation for the whole suite; each test has its own HOME and empty folder.
class Installed : public ::testing::Test {
  protected:
    static inline TempFolder* root = nullptr;
    static fs::path prefix() { return root->path() / "prefix"; }

    static void SetUpTestSuite() {
        root = new TempFolder("lumo_install");
        Outcome r = shell(
            "'" LUMO_CMAKE "' --install '" LUMO_BUILD_DIR "' --prefix '" + prefix().string() + "'",
            root->path());
        ASSERT_EQ(r.status, 0) << r.out << r.err;
    }
    static void TearDownTestSuite() {
        delete root;
        root = nullptr;
    }

    TempFolder scratch{"lumo_install_run"};
    fs::path home = scratch.path() / "home";
    fs::path empty = scratch.path() / "empty";
    fs::path user = home / ".local" / "share" / "lumo";

    void SetUp() override {
        fs::create_directories(home);
        fs::create_directories(empty);
    }

    // An installed program in `folder`, with HOME the test's and no XDG_DATA_HOME.
    Outcome run(const std::string& program, const std::string& input, const fs::path& folder,
                const fs::path& bin = {}) {
        put_file(scratch.path() / "in", input);
        fs::path exe = (bin.empty() ? prefix() / "bin" : bin) / program;
        return shell("cd '" + folder.string() + "' && env -u XDG_DATA_HOME HOME='" + home.string() +
                         "' '" + exe.string() + "' < '" + (scratch.path() / "in").string() + "'",
                     scratch.path());
    }
};

TEST_F(Installed, TreeHoldsTheProgramsTheDefaultTemplateAndTheManuals) {
    for (const char* f :
         {"bin/lumosim", "bin/lumokeys", "bin/lumobas", "bin/lumotape",
          "share/lumo/template/lumo.asc", "share/lumo/template/lumo.tbl",
          "share/lumo/template/lumolib.001", "share/lumo/template/lumolib.002",
          "share/lumo/template/schermi/lumo.bld", "share/lumo/template/schermi/lumohlp7.bld",
          "share/lumo/template/schermi/lumomem.bld", "share/man/man1/lumosim.1.gz",
          "share/man/man1/lumokeys.1.gz", "share/man/man1/lumobas.1.gz",
          "share/man/man1/lumotape.1.gz"})
        EXPECT_TRUE(fs::is_regular_file(prefix() / f)) << f;
    // Every file of the template, as it ships (the example cards among them)...
    std::ifstream list(LUMO_TEMPLATE_LIST);
    int listed = 0;
    for (std::string line; std::getline(list, line); ++listed) {
        std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        EXPECT_EQ(file_bytes(prefix() / template_place / line.substr(0, tab)),
                  file_bytes(line.substr(tab + 1)))
            << line;
    }
    EXPECT_GT(listed, 0);
    // ...and nothing a run left in the build tree's machine folder.
    EXPECT_EQ(file_bytes(prefix() / template_place / "lumo.inf"),
              crlf({" 2 ", "OFF", "OFF", "UNLOCK"}));
    EXPECT_TRUE(fs::is_directory(prefix() / template_place / "schede"));
    EXPECT_FALSE(fs::exists(prefix() / template_place / "lumo.prn"));
    EXPECT_FALSE(fs::exists(prefix() / template_place / "schede/lumocard.001"));
}

TEST_F(Installed, CalculationAndCardRoundTripFromAnEmptyFolder) {
    Outcome first = run("lumokeys", "1 2 . 5 + 3 x  r AV + V ; {pc 7}{enter} r  u {rclick}", empty);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("\"A\":\"37.50\""), std::string::npos) << first.out;
    EXPECT_EQ(first.err, "lumokeys: working in the machine folder " + user.string() + "\n");
    EXPECT_TRUE(fs::is_empty(empty));
    EXPECT_NE(file_bytes(user / "lumo.prn").find("37.50"), std::string::npos);
    EXPECT_EQ(file_bytes(user / "schede" / "lumocard.007").substr(0, 14), "AV\r\n+\r\nV\r\n#0\r\n");
    EXPECT_EQ(file_bytes(user / "lumo.inf"), crlf({" 3 ", "OFF", "OFF", "UNLOCK"}));

    // A second start in the same empty folder finds the card and the settings again.
    Outcome second = run("lumokeys", "; {pc 7}{enter}", empty);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(count_of(second.err, "working in the machine folder"), 1u) << second.err;
    EXPECT_NE(second.out.find("\"steps\":[\"AV\",\"+\",\"V\",\"\""), std::string::npos)
        << second.out;
    EXPECT_NE(second.out.find("\"decimal_setting\":3"), std::string::npos) << second.out;
    EXPECT_TRUE(fs::is_empty(empty));
}

TEST_F(Installed, LumobasReadsTheListingHereAndTheTableFromTheUsersFolder) {
    put_file(empty / "P.LST", "AV\r\n+\r\nV\r\n");
    Outcome r = run("lumobas", "P.LST\n", empty);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Numero passi :  3 "), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "lumobas: taking lumo.tbl and the libraries from the machine folder " +
                         user.string() + "\n");
    EXPECT_NE(file_bytes(empty / "P.BAS").find("REM"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(user / "lumo.tbl"));
}

TEST_F(Installed, LumotapeWritesTheTapeOfTheUsersFolder) {
    ASSERT_EQ(run("lumokeys", "1 2 . 5 + 3 x", empty).status, 0);
    Outcome r = run("lumotape", "", empty);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "12.5   +                    \n 3   x                      \n"
              "                   37.50  A♦\n");
    EXPECT_EQ(r.err, "lumotape: reading lumo.prn of the machine folder " + user.string() + "\n");
    EXPECT_TRUE(fs::is_empty(empty));
}

struct RefusedCase {
    const char* name;
    const char* program;
    const char* present;  // the one machine file the folder holds
    const char* missing;  // the one the message must name
};

class Refused : public Installed, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, AFolderWithSomeOfTheFilesNamesTheMissingOne) {
    const RefusedCase& c = GetParam();
    put_file(empty / c.present, "x\r\n");
    Outcome r = run(c.program, "", empty);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(
        r.err.find(std::string("cannot read ") + c.missing + " in the folder " + empty.string()),
        std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(user)) << "no machine folder of the user's made for a refusal";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(RefusedCase{"lumokeys_settings_only", "lumokeys", "lumo.inf", "lumo.asc"},
                      RefusedCase{"lumokeys_tape_only", "lumokeys", "lumo.prn", "lumo.asc"},
                      RefusedCase{"lumobas_table_only", "lumobas", "lumo.tbl", "lumolib.001"}),
    lumo::testing::CaseName());

TEST_F(Installed, LumosimShowsTheMachineFromAnEmptyFolderAndEnds) {
    if (!lumo::test::TmuxSession::tmux_available()) GTEST_SKIP() << "tmux is not installed";
    lumo::test::TmuxSession tmux;
    lumo::test::TmuxOptions options;
    options.env["HOME"] = home.string();
    options.env["XDG_DATA_HOME"] = "";
    ASSERT_TRUE(tmux.start({(prefix() / "bin" / "lumosim").string()}, empty.string(), options));
    ASSERT_TRUE(tmux.wait_for_text("Timer", 10s, 25)) << tmux.screen().text();
    // The right button ends the program; held, since start-up forgets a click made before
    // its last pause is over.
    tmux.press(11, 26, 2);
    ASSERT_TRUE(tmux.wait_until([&] { return tmux.ended(); }, 10s)) << tmux.screen().text();
    EXPECT_EQ(tmux.exit_status(), 0);
    EXPECT_EQ(file_bytes(user / "lumo.inf"), crlf({" 2 ", "OFF", "OFF", "UNLOCK"}));
    EXPECT_TRUE(fs::is_empty(empty));
}

TEST_F(Installed, AStagedTreeMovedElsewhereFindsItsTemplate) {
    fs::path stage = scratch.path() / "stage";
    Outcome staged = shell("DESTDIR='" + stage.string() + "' '" LUMO_CMAKE "' --install '" +
                               std::string(LUMO_BUILD_DIR) + "' --prefix /usr/local",
                           scratch.path());
    ASSERT_EQ(staged.status, 0) << staged.out << staged.err;
    fs::path moved = scratch.path() / "moved";
    fs::rename(stage / "usr" / "local", moved);
    Outcome r = run("lumokeys", "7 + {rclick}", empty, moved / "bin");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"A\":\"7.00\""), std::string::npos) << r.out;
    EXPECT_EQ(file_bytes(user / "lumo.asc"), file_bytes(moved / template_place / "lumo.asc"));
}

bool have(const char* program) {
    std::string line = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(line.c_str()) == 0;
}

// `make deb`'s package, made by cpack from this build: lintian finds neither an error nor a
// warning in it, and unpacked it works with the template in /usr/share and the user's folder
// under HOME.
TEST_F(Installed, TheDebianPackagePassesLintianAndWorksFromUsr) {
    for (const char* tool : {"cpack", "dpkg-deb", "lintian"})
        if (!have(tool)) GTEST_SKIP() << tool << " is not installed";
    fs::path packages = scratch.path() / "packages";
    Outcome made = shell("cd '" LUMO_BUILD_DIR "' && cpack -G DEB -B '" + packages.string() + "'",
                         scratch.path());
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    fs::path deb;
    for (const auto& e : fs::directory_iterator(packages))
        if (e.path().extension() == ".deb") deb = e.path();
    ASSERT_FALSE(deb.empty()) << made.out;

    // lintian leaves a file of its cache in its TMPDIR: the scratch folder's, which goes.
    Outcome lint = shell("TMPDIR='" + scratch.path().string() + "' lintian '" + deb.string() + "'",
                         scratch.path());
    std::istringstream findings(lint.out + lint.err);
    for (std::string line; std::getline(findings, line);)
        EXPECT_TRUE(line.rfind("E: ", 0) != 0 && line.rfind("W: ", 0) != 0) << line;

    fs::path unpacked = scratch.path() / "unpacked";
    ASSERT_EQ(
        shell("dpkg-deb -x '" + deb.string() + "' '" + unpacked.string() + "'", scratch.path())
            .status,
        0);
    for (const auto& e : fs::directory_iterator(unpacked / "usr/share/lumo"))
        EXPECT_EQ(e.path().filename(), "template") << "only the template under share/lumo";
    for (const char* f : {"usr/share/doc/lumo/copyright", "usr/share/doc/lumo/changelog.gz"})
        EXPECT_TRUE(fs::is_regular_file(unpacked / f)) << f;
    Outcome r = run("lumokeys", "7 + {rclick}", empty, unpacked / "usr/bin");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(file_bytes(user / "lumo.asc"),
              file_bytes(unpacked / "usr/share/lumo/template/lumo.asc"));
    EXPECT_EQ(file_bytes(user / "lumo.inf"), crlf({" 2 ", "OFF", "OFF", "UNLOCK"}));
}

// The prefix `make install` uses when none is given, as the Makefile says it for this HOME.
fs::path default_install_prefix(const fs::path& home, const fs::path& scratch) {
    Outcome r =
        shell("make -s -n -C '" LUMO_SOURCE_DIR "' install HOME='" + home.string() + "'", scratch);
    std::size_t at = r.out.find("--prefix \"");
    if (r.status != 0 || at == std::string::npos) return {};
    at += 10;
    return r.out.substr(at, r.out.find('"', at) - at);
}

// The three ways a user gets the programs, each done twice over a user's folder in use.
struct LayoutCase {
    const char* name;
    // Installs (again) for the HOME given; the folder of the programs, or empty on failure.
    fs::path (*install)(const fs::path& home, const fs::path& scratch);
};

// `make install` with its default prefix: the programs in ~/.local/bin.
fs::path install_default(const fs::path& home, const fs::path& scratch) {
    fs::path prefix = default_install_prefix(home, scratch);
    if (prefix.empty()) return {};
    Outcome r =
        shell("'" LUMO_CMAKE "' --install '" LUMO_BUILD_DIR "' --prefix '" + prefix.string() + "'",
              scratch);
    return r.status == 0 ? prefix / "bin" : fs::path();
}

// The Debian package: the same rules under /usr, here staged in a folder outside HOME.
fs::path install_package(const fs::path&, const fs::path& scratch) {
    Outcome r = shell("DESTDIR='" + (scratch / "root").string() +
                          "' '" LUMO_CMAKE "' --install '" LUMO_BUILD_DIR "' --prefix /usr",
                      scratch);
    return r.status == 0 ? scratch / "root" / "usr" / "bin" : fs::path();
}

// `make run`: the programs of a build tree beside the template the build made (and makes
// again after every change of its sources).
fs::path install_build_tree(const fs::path&, const fs::path& scratch) {
    fs::path tree = scratch / "build";
    fs::create_directories(tree / "bin");
    for (const char* program : {"lumosim", "lumokeys", "lumobas"})
        fs::copy_file(fs::path(LUMO_BUILD_DIR) / "bin" / program, tree / "bin" / program,
                      fs::copy_options::overwrite_existing);
    lumo::testing::make_machine_folder(tree / "machine");
    return tree / "bin";
}

class SecondInstall : public Installed, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(SecondInstall, KeepsEverythingTheUserChanged) {
    fs::path bin = GetParam().install(home, scratch.path());
    ASSERT_FALSE(bin.empty()) << "the install failed";
    // A card written and the decimal setting raised to 3, kept by the right button...
    Outcome first = run("lumokeys", "r AV + V ; {pc 7}{enter} r  u {rclick}", empty, bin);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(file_bytes(user / "lumo.inf"), crlf({" 3 ", "OFF", "OFF", "UNLOCK"}));
    // ...a note of the user's in the card index, and an example card changed.
    std::string index = file_bytes(user / "schede" / "index") + "la mia scheda 7\r\n";
    put_file(user / "schede" / "index", index);
    std::string card_901 = crlf({"S", "#0", "0", "0", "0", "0", "0", "0"});
    put_file(user / "schede" / "lumocard.901", card_901);
    std::string card_7 = file_bytes(user / "schede" / "lumocard.007");

    ASSERT_EQ(GetParam().install(home, scratch.path()), bin) << "the second install failed";
    EXPECT_EQ(file_bytes(user / "lumo.inf"), crlf({" 3 ", "OFF", "OFF", "UNLOCK"}));
    EXPECT_TRUE(file_bytes(user / "schede" / "index") == index) << "the card index replaced";
    EXPECT_EQ(file_bytes(user / "schede" / "lumocard.901"), card_901);
    EXPECT_EQ(file_bytes(user / "schede" / "lumocard.007"), card_7);

    // The programs start in the same folder and find it as the user left it.
    Outcome second = run("lumokeys", "; {pc 901}{enter}", empty, bin);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("\"decimal_setting\":3"), std::string::npos);
    EXPECT_NE(second.out.find("\"steps\":[\"S\",\"\""), std::string::npos)
        << "card 901 as the user changed it";
    put_file(empty / "P.LST", "AV\r\n+\r\nV\r\n");
    Outcome translated = run("lumobas", "P.LST\n", empty, bin);
    EXPECT_EQ(translated.status, 0) << translated.err;
    EXPECT_NE(translated.out.find("Numero passi :  3 "), std::string::npos) << translated.out;
}

INSTANTIATE_TEST_SUITE_P(Ways, SecondInstall,
                         ::testing::Values(LayoutCase{"make_install", install_default},
                                           LayoutCase{"debian_package", install_package},
                                           LayoutCase{"make_run", install_build_tree}),
                         lumo::testing::CaseName());

}  // namespace
