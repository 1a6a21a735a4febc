// lumobas on a terminal (in a private tmux server): the screen, the typed answer, the
// message bar, and the last screen left on the normal terminal after the end.
#include <gtest/gtest.h>

#include <chrono>

#include "test_support.hpp"
#include "tests/harness/tmux_session.hpp"

namespace lumo {
namespace {

using namespace std::chrono_literals;
using test::crlf_lines;
using test::TmuxSession;
using test::write_bytes;

const std::string lumobas = std::string(LUMO_BIN_DIR) + "/lumobas";

class TerminalMode : public ::testing::Test {
  protected:
    test::TempDir dir;
    TmuxSession tmux;

    void SetUp() override {
        if (!TmuxSession::tmux_available()) GTEST_SKIP() << "tmux is not installed";
        if (!std::filesystem::exists(lumobas)) GTEST_SKIP() << lumobas << " is not built";
        write_bytes(dir.path() / "lumo.tbl", crlf_lines({"A+     K# = 2: GOSUB SOMMA"}));
        write_bytes(dir.path() / "lumolib.001", crlf_lines({"REM testa"}));
        write_bytes(dir.path() / "lumolib.002", crlf_lines({"SYSTEM"}));
        write_bytes(dir.path() / "PROVA.LST", crlf_lines({"A+", "XX", "A+"}));
        // A shell around lumobas reports its exit status on the screen (tmux's own report of
        // it is sometimes missing).
        ASSERT_TRUE(
            tmux.start({"/bin/sh", "-c", "\"$0\"; echo status=$?", lumobas}, dir.path().string()));
        ASSERT_TRUE(tmux.wait_for_text("Nome del file da tradurre? ", 5s, 4));
    }
};

TEST_F(TerminalMode, TranslatesWhatIsTypedAndLeavesItsScreen) {
    const test::Screen first = tmux.screen();
    EXPECT_NE(first.row_text(1).find("Traduttore da LUMO a QB 4.5"), std::string::npos);
    EXPECT_FALSE(first.at(1, 40).bg == first.at(12, 40).bg);  // the title bar stands out
    EXPECT_EQ(first.at(12, 1).glyph, "│");

    tmux.keys("MANCA");
    tmux.key("Enter");
    ASSERT_TRUE(tmux.wait_for_text("File non trovato !", 5s, 25));
    tmux.keys("PROVX");
    tmux.key("BSpace");
    tmux.keys("A.LST");
    tmux.key("Enter");
    // tmux tells the exit status a moment after the end.
    ASSERT_TRUE(tmux.wait_for_text("status=", 5s)) << tmux.screen().text();
    EXPECT_NE(tmux.screen().text().find("status=0\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "PROVA.BAS"));
    // The last screen is written again on the normal terminal.
    const std::string text = tmux.screen().text();
    EXPECT_NE(text.find("Nome del file da tradurre? PROVA.LST"), std::string::npos) << text;
    EXPECT_NE(text.find("Numero passi :  3"), std::string::npos) << text;
    EXPECT_NE(text.find("Trovati 1 errori."), std::string::npos) << text;
}

TEST_F(TerminalMode, InterruptEndsWithStatusZero) {
    tmux.key("C-c");
    // tmux tells the exit status a moment after the end.
    ASSERT_TRUE(tmux.wait_for_text("status=", 5s)) << tmux.screen().text();
    EXPECT_NE(tmux.screen().text().find("status=0\n"), std::string::npos);
}

TEST_F(TerminalMode, EmptyAnswerEnds) {
    tmux.key("Enter");
    // tmux tells the exit status a moment after the end.
    ASSERT_TRUE(tmux.wait_for_text("status=", 5s)) << tmux.screen().text();
    EXPECT_NE(tmux.screen().text().find("status=0\n"), std::string::npos);
    EXPECT_EQ(tmux.screen().text().find("Traduttore"), std::string::npos);
}

}  // namespace
}  // namespace lumo
