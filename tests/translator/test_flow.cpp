// The whole flow of lumobas on the headless screen: the screen, the output file and its line
// numbering, the unmatched lines in rows of 19, the missing files and the question asked
// again, the constant found wrong.
#include <gtest/gtest.h>

#include "platform/headless.hpp"
#include "tests/support/file_size_limit.hpp"
#include "tests/support/run_program.hpp"
#include "translator/lumobas_flow.hpp"
#include "translator/screen_sink.hpp"

namespace lumo {
namespace {

using test::crlf;
using test::file_bytes;
using test::put_file;
using Lines = std::vector<std::string>;

const Lines head = {"REM testa", "A# = 0"};
const Lines tail = {"REM coda", "SYSTEM"};
const Lines table = {
    "A+     K# = 2: GOSUB SOMMA",
    "S      GOSUB FERMA",
    "AV     AV:",
    "V      GOTO AV",
};

std::string row_text(const Platform& p, int row, int col = 1, int length = 80) {
    std::string text;
    for (int c = col; c < col + length; ++c) text += static_cast<char>(p.char_at(row, c));
    return text;
}

// A folder with the table and the libraries, and a headless screen with the typed answers.
class LumobasFlow : public ::testing::Test {
  protected:
    test::TempFolder dir;
    HeadlessPlatform screen;
    LumobasTrouble trouble;  // what the program says once its screen has gone

    void SetUp() override {
        put_file(dir.path() / "lumo.tbl", crlf(table));
        put_file(dir.path() / "lumolib.001", crlf(head));
        put_file(dir.path() / "lumolib.002", crlf(tail));
    }
    void listing(const std::string& name, const Lines& lines) {
        put_file(dir.path() / name, crlf(lines));
    }
    LumobasEnd run(const Lines& answers) {
        for (const std::string& a : answers) screen.push_keys(a + "\r");
        test::InFolder here(dir.path());
        PlatformSink sink(screen);
        return run_lumobas(sink, &trouble);
    }
    std::string output(const std::string& name) { return file_bytes(dir.path() / name); }
};

TEST_F(LumobasFlow, TranslatesBetweenTheLibraries) {
    listing("PROVA.LST", {"AV", "S 'numero", "A+", ":M# = 2", "V"});
    EXPECT_EQ(run({"PROVA.LST"}), LumobasEnd::screen_kept);
    Lines expected = head;
    expected.insert(expected.end(),
                    {"", "AV:", "GOSUB FERMA", "K# = 2: GOSUB SOMMA", ":M# = 2", "GOTO AV", ""});
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(output("PROVA.BAS"), crlf(expected));
    EXPECT_EQ(row_text(screen, 6, 3, 20), "Numero passi :  5   ");
    EXPECT_EQ(row_text(screen, 23, 2, 78), std::string(78, ' '));  // no count line
    EXPECT_EQ(screen.beeps, 0);
}

// A name pasted in the terminal is typed as its first line; Enter then ends the answer.
TEST_F(LumobasFlow, APastedNameIsTyped) {
    listing("PROVA.LST", {"AV", "V"});
    screen.push_key(paste_key("PROVA.LST\rsecond line"));
    EXPECT_EQ(run({""}), LumobasEnd::screen_kept);
    EXPECT_EQ(row_text(screen, 4, 3, 38), "Nome del file da tradurre? PROVA.LST  ");
    EXPECT_NE(output("PROVA.BAS").find("GOTO AV"), std::string::npos);
}

// A listing typed as UTF-8 text translates as the same listing in cp437 bytes (a card).
TEST_F(LumobasFlow, UtfEightListingTranslatesAsItsBytes) {
    put_file(dir.path() / "lumo.tbl",
             crlf({"A\xF6     K# = 2: GOSUB QUOZIENTE", "C\xFB     K# = 6: GOSUB RADICE",
                   "M\x04     K# = 1: GOSUB STAMPA", "AV     AV:"}));
    const struct {
        Lines utf8, cp437, translated;
    } cases[] = {
        {{"AV", "A\xC3\xB7 'diviso", "C\xE2\x88\x9A", "M\xE2\x99\xA6"},
         {"AV", "A\xF6 'diviso", "C\xFB", "M\x04"},
         {"AV:", "K# = 2: GOSUB QUOZIENTE", "K# = 6: GOSUB RADICE", "K# = 1: GOSUB STAMPA"}},
        {{"A/\xE2\x86\x91", "R+", "R/\xE2\x86\x93", "D\xE2\x86\x91", "M\xE2\x99\xA6"},
         {"A/\x18", "R+", "R/\x19", "D\x18", "M\x04"},
         {":", ":", ":", ":M# = 21.4", "K# = 1: GOSUB STAMPA"}},
        // A character without a byte in a comment does not keep the step from its bytes.
        {{"A\xC3\xB7 'costo in \xE2\x82\xAC"}, {"A\xF6 'costo"}, {"K# = 2: GOSUB QUOZIENTE"}},
        // The byte-order mark of a UTF-8 file is no part of the first step.
        {{"\xEF\xBB\xBF"
          "A\xC3\xB7",
          "AV"},
         {"A\xF6", "AV"},
         {"K# = 2: GOSUB QUOZIENTE", "AV:"}},
        // A line of the user's own goes to the program in cp437; a line with a character
        // without a byte stays as read.
        {{":PRINT \"perch\xC3\xA9\"", "M\xE2\x99\xA6 \xE2\x82\xAC"},
         {":PRINT \"perch\x82\"", "M\xE2\x99\xA6 \xE2\x82\xAC"},
         {":PRINT \"perch\x82\"", "Voce non trovata!"}},
    };
    for (const auto& c : cases) {
        listing("U.LST", c.utf8);
        listing("C.LST", c.cp437);
        run({"U.LST"});
        run({"C.LST"});
        Lines expected = head;
        expected.push_back("");
        expected.insert(expected.end(), c.translated.begin(), c.translated.end());
        expected.push_back("");
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(output("U.BAS"), crlf(expected)) << c.translated.front();
        EXPECT_EQ(output("C.BAS"), crlf(expected)) << c.translated.front();
    }
}

TEST_F(LumobasFlow, ScreenLayoutAndColours) {
    listing("P", {"A+"});
    run({"P"});
    EXPECT_EQ(row_text(screen, 1),
              std::string(26, ' ') + " Traduttore da LUMO a QB 4.5" + std::string(26, ' '));
    EXPECT_EQ(screen.attr_at(1, 1), 0x70);
    EXPECT_EQ(screen.attr_at(1, 80), 0x70);
    for (int row = 2; row <= 23; ++row) {
        EXPECT_EQ(screen.char_at(row, 1), 179) << row;
        EXPECT_EQ(screen.char_at(row, 80), 179) << row;
        EXPECT_EQ(screen.attr_at(row, 40), 0x17) << row;
    }
    EXPECT_EQ(row_text(screen, 24), "\xC0" + std::string(78, '\xC4') + "\xD9");
    EXPECT_EQ(row_text(screen, 25), std::string(80, ' '));
    EXPECT_EQ(screen.attr_at(25, 40), 0x70);
    EXPECT_EQ(row_text(screen, 4, 3, 28), "Nome del file da tradurre? P");
    EXPECT_EQ(screen.attr_at(4, 30), 0x17);
}

TEST_F(LumobasFlow, BackspaceEditsTheAnswer) {
    listing("PROVA", {"A+"});
    screen.push_keys("PRX");
    screen.push_key("\b");
    screen.push_key(two_byte_key(scan_left));  // ignored
    screen.push_keys("OVA");
    EXPECT_EQ(run({""}), LumobasEnd::screen_kept);  // the Enter pushed by run
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "PROVA.BAS"));
    EXPECT_EQ(row_text(screen, 4, 30, 6), "PROVA ");
}

TEST_F(LumobasFlow, TypedNameIsAFileNameOfThisSystem) {
    listing("PROV\xC3\xA8.LST", {"A+"});  // UTF-8 on the disk
    screen.push_keys("PROV\x8A.LST");     // typed in code page 437
    EXPECT_EQ(run({""}), LumobasEnd::screen_kept);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "PROV\xC3\xA8.BAS"));
    EXPECT_EQ(screen.char_at(4, 34), 0x8A);
}

// The machine's own names are written with "\" (schede\lumocard.001): typed so, the name
// still finds the file, and the output goes beside it. A name that exists as typed wins.
TEST_F(LumobasFlow, BackslashInTheTypedNameSeparatesFolders) {
    std::filesystem::create_directory(dir.path() / "schede");
    const struct {
        const char* typed;
        const char* listing;  // the file on the disk
        const char* output;
    } cases[] = {
        {"schede\\lumocard.001", "schede/lumocard.001", "schede/lumocard.BAS"},
        {"schede\\LISTA", "schede/LISTA", "schede/LISTA.BAS"},
        {"odd\\name.lst", "odd\\name.lst", "odd\\name.BAS"},
    };
    for (const auto& c : cases) {
        listing(c.listing, {"AV", "A+"});
        // A second, empty answer ends the run if the name is asked again.
        EXPECT_EQ(run({c.typed, ""}), LumobasEnd::screen_kept) << c.typed;
        screen.keys.clear();
        EXPECT_EQ(row_text(screen, 6, 3, 18), "Numero passi :  2 ") << c.typed;
        ASSERT_TRUE(std::filesystem::exists(dir.path() / c.output)) << c.typed;
        EXPECT_NE(output(c.output).find("AV:\r\nK# = 2: GOSUB SOMMA\r\n"), std::string::npos)
            << c.typed;
    }
}

TEST_F(LumobasFlow, UnmatchedLinesAreNumberedInRowsOfNineteen) {
    Lines lines;
    for (int i = 1; i <= 25; ++i) lines.push_back(i == 5 ? "A+" : "X" + std::to_string(i));
    listing("P", lines);
    run({"P"});
    // 24 unmatched lines: 19 in row 8 from column 3, then row 9.
    EXPECT_EQ(row_text(screen, 8, 3, 20), "  1   2   3   4   6 ");
    EXPECT_EQ(row_text(screen, 8, 71, 8), " 19  20 ");
    EXPECT_EQ(row_text(screen, 9, 3, 20), " 21  22  23  24  25 ");
    EXPECT_EQ(screen.attr_at(9, 5), 0x17);
    EXPECT_EQ(row_text(screen, 23, 3, 20), "Trovati 24 errori.  ");
    const std::string out = output("P.BAS");
    // Listing line k is output line h + 1 + k.
    const Lines out_lines = [&] {
        Lines v;
        std::size_t start = 0;
        while (start < out.size()) {
            std::size_t end = out.find("\r\n", start);
            v.push_back(out.substr(start, end - start));
            start = end + 2;
        }
        return v;
    }();
    ASSERT_EQ(out_lines.size(), head.size() + 1 + lines.size() + 1 + tail.size());
    EXPECT_EQ(out_lines[head.size() + 1 + 5 - 1], "K# = 2: GOSUB SOMMA");
    EXPECT_EQ(out_lines[head.size() + 1 + 6 - 1], "Voce non trovata!");
}

TEST_F(LumobasFlow, TheNumberBeyondRowTwentyFiveEndsTheProgram) {
    Lines lines(343, "?");
    listing("P", lines);
    EXPECT_EQ(run({"P"}), LumobasEnd::screen_cleared);
    EXPECT_EQ(screen.beeps, 1);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(row_text(screen, row), std::string(80, ' '));
    EXPECT_EQ(screen.attr_at(12, 40), 0x17);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "P.BAS"));  // a failure writes nothing
}

TEST_F(LumobasFlow, ThreeHundredFortyTwoNumbersFillRowTwentyFive) {
    listing("P", Lines(342, "?"));
    EXPECT_EQ(run({"P"}), LumobasEnd::screen_kept);
    EXPECT_EQ(row_text(screen, 25, 71, 8), "341 342 ");
    EXPECT_EQ(row_text(screen, 23, 3, 20), "Trovati 342 errori. ");
}

TEST_F(LumobasFlow, MissingListingAsksAgain) {
    listing("PROVA.LST", {"A+"});
    EXPECT_EQ(run({"MANCA.LST", "PROVA.LST"}), LumobasEnd::screen_kept);
    EXPECT_EQ(row_text(screen, 25, 1, 20), " File non trovato ! ");
    EXPECT_EQ(screen.attr_at(25, 2), 0x70);
    EXPECT_EQ(screen.beeps, 1);
    EXPECT_EQ(row_text(screen, 4, 3, 40), "Nome del file da tradurre? PROVA.LST    ");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "PROVA.BAS"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "MANCA.BAS"));
}

TEST_F(LumobasFlow, EmptyAnswerClearsTheScreenAndEnds) {
    EXPECT_EQ(run({""}), LumobasEnd::screen_cleared);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(row_text(screen, row), std::string(80, ' '));
    EXPECT_EQ(screen.attr_at(1, 1), 0x17);
}

TEST_F(LumobasFlow, MissingTableLeavesEveryStepUnmatched) {
    std::filesystem::remove(dir.path() / "lumo.tbl");
    listing("P", {"A+", ":M# = 1", "S"});
    run({"P"});
    EXPECT_EQ(row_text(screen, 25, 2, 18), "File non trovato !");
    EXPECT_EQ(row_text(screen, 1, 27, 10), std::string(10, '\0'));  // the screen never drawn
    EXPECT_EQ(row_text(screen, 8, 3, 8), "  1   3 ");
    EXPECT_NE(output("P.BAS").find(":M# = 1"), std::string::npos);
}

TEST_F(LumobasFlow, MissingLibraryAsksAgainWithTheFileClosed) {
    std::filesystem::rename(dir.path() / "lumolib.002", dir.path() / "saved");
    listing("P", {"A+", "?"});
    screen.refill = [&] {
        // Before the second answer the library is back: the second attempt is complete.
        std::filesystem::rename(dir.path() / "saved", dir.path() / "lumolib.002");
        screen.push_keys("P\r");
        screen.refill = nullptr;
        return true;
    };
    EXPECT_EQ(run({"P"}), LumobasEnd::screen_kept);
    EXPECT_EQ(screen.beeps, 1);
    EXPECT_NE(output("P.BAS").find("REM coda"), std::string::npos);
    EXPECT_EQ(row_text(screen, 8, 3, 8), "  2     ");  // the first attempt's number is gone
    EXPECT_EQ(row_text(screen, 23, 3, 17), "Trovati 1 errori.");
}

TEST_F(LumobasFlow, MissingHeadLibraryAsksAgain) {
    std::filesystem::remove(dir.path() / "lumolib.001");
    listing("P", {"A+"});
    run({"P", ""});
    EXPECT_EQ(screen.beeps, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "P.BAS"));  // written only when whole
    EXPECT_EQ(trouble.missing,
              (std::vector<std::pair<std::string, std::string>>{{"lumolib.001", "P.BAS"}}));
}

TEST_F(LumobasFlow, WrongConstantEndsAfterTheHead) {
    listing("P", {"A+", "A/\x18", "R+", "S"});
    EXPECT_EQ(run({"P"}), LumobasEnd::screen_kept);
    EXPECT_EQ(output("P.BAS"), crlf({"REM testa", "A# = 0", "", "Errore di costante"}));
    EXPECT_EQ(row_text(screen, 23, 3, 10), std::string(10, ' '));
}

TEST_F(LumobasFlow, EmptyListing) {
    listing("P", {});
    run({"P"});
    EXPECT_EQ(row_text(screen, 6, 3, 19), "Numero passi :  0  ");
    EXPECT_EQ(output("P.BAS"), crlf({"REM testa", "A# = 0", "", "", "REM coda", "SYSTEM"}));
}

TEST_F(LumobasFlow, ListingThatWouldBeItsOwnOutputIsKept) {
    listing("P.BAS", {"A+"});
    EXPECT_EQ(run({"P.BAS"}), LumobasEnd::screen_cleared);
    EXPECT_EQ(screen.beeps, 1);
    EXPECT_EQ(output("P.BAS"), crlf({"A+"}));
}

TEST_F(LumobasFlow, OutputThatCannotBeCreatedEndsTheProgram) {
    listing("P.LST", {"A+"});
    std::filesystem::create_directory(dir.path() / "P.BAS");
    EXPECT_EQ(run({"P.LST"}), LumobasEnd::screen_cleared);
    EXPECT_EQ(screen.beeps, 1);
}

TEST_F(LumobasFlow, OutputThatCannotBeWrittenWholeEndsTheProgram) {
    // A full disk: the file opens, and the writes fail.
    listing("P.LST", {"A+"});
    LumobasEnd end;
    {
        testing::FileSizeLimit limit(16);
        end = run({"P.LST"});
    }
    EXPECT_EQ(end, LumobasEnd::screen_cleared);
    EXPECT_EQ(screen.beeps, 1);
}

}  // namespace
}  // namespace lumo
