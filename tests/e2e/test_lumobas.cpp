// lumobas in a terminal: the question, a typed listing name, the step count, the numbers of
// the unmatched lines, the error count, "File non trovato !" for a missing listing, and the
// .BAS file built from the head library, the table's lines and the tail library.
#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.hpp"

namespace lumo::e2e {
namespace {

struct TranslationCase {
    const char* name;
    std::vector<std::string> typed;  // names typed in turn; all but the last are missing
    std::string listing;             // lines of the listing (the last name), CR LF ends
    int steps;
    std::string unmatched_numbers;  // as the screen shows them from row 8, column 3
    int errors;
};

// The constant 21.4 as A/↑, R+, R/↓, D↑ (↑ is byte 24, ↓ byte 25).
const std::string listing_with_constant =
    "AV\r\n+\r\nQQ\r\nV\r\nA/\x18\r\nR+\r\nR/\x19\r\nD\x18\r\n";

const TranslationCase translations[] = {
    {"one_unmatched_and_a_constant", {"PROVA.LST"}, listing_with_constant, 8, "  3 ", 1},
    {"missing_listing_then_found",
     {"NONE.LST", "PROVA.LST"},
     "AV\r\nQQ\r\nXY\r\n",
     3,
     "  2   3 ",
     2},
    {"all_lines_matched", {"PROVA"}, "AV\r\n+\r\nV\r\n", 3, "", 0},
};

// The replacement text of the first table line whose key is the line, or the mark of an
// unmatched line.
std::string translation_of(const std::vector<std::string>& table, const std::string& line) {
    for (const std::string& t : table) {
        std::string key = t.substr(0, 7);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        if (key == line) return t.size() > 7 ? t.substr(7) : "";
    }
    return "Voce non trovata!";
}

std::vector<std::string> expected_program(const MachineFolder& f, const std::string& listing) {
    std::vector<std::string> table = lines_of(f.read("lumo.tbl"));
    std::vector<std::string> out = lines_of(f.read("lumolib.001"));
    // The head says where the decimal setting came from: the machine folder's lumo.inf.
    for (std::string& line : out)
        if (line.rfind("REM Decimal setting", 0) == 0)
            line =
                "REM Decimal setting 2, as lumo.inf of the machine folder has it (0 to 15): "
                "change it here as on the machine.";
    out.push_back("");
    std::vector<std::string> steps = lines_of(listing);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i] == "A/\x18") {  // the constant 21.4 in four steps
            out.insert(out.end(), {":", ":", ":", ":M# = 21.4"});
            i += 3;
            continue;
        }
        out.push_back(translation_of(table, steps[i]));
    }
    out.push_back("");
    for (const std::string& l : lines_of(f.read("lumolib.002"))) out.push_back(l);
    return out;
}

// The row of the pane's text that holds the text, from 1; 0 when none.
int row_with(Session& s, const std::string& text) {
    std::vector<std::string> rows = lines_of(s.text_dump());
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].find(text) != std::string::npos) return static_cast<int>(i) + 1;
    return 0;
}

class Translation : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(Translation, AsksTranslatesAndReports) {
    LUMO_E2E_REQUIRE_TMUX();
    const TranslationCase& t = GetParam();
    MachineFolder folder;
    folder.write(t.typed.back(), t.listing);
    Session s(Program::lumobas, folder);
    const std::string question = "Nome del file da tradurre? ";
    ScreenCells c = s.wait_for(
        "the question", [&](const ScreenCells& now) { return now.text(4, 3, 27) == question; });
    EXPECT_EQ(c.text(1, 27, 28), " Traduttore da LUMO a QB 4.5");
    EXPECT_TRUE(attrs_are(c, 1, 1, 80, 0x70) && attrs_are(c, 25, 1, 80, 0x70));
    EXPECT_TRUE(attrs_are(c, 4, 3, 27, 0x17));
    EXPECT_EQ(c.at(2, 1).ch, 179);
    EXPECT_EQ(c.at(24, 1).ch, 192);

    for (std::size_t i = 0; i < t.typed.size(); ++i) {
        s.type(t.typed[i]);
        s.wait_for("the typed name", [&](const ScreenCells& now) {
            return now.text(4, 30, static_cast<int>(t.typed[i].size())) == t.typed[i];
        });
        s.key("Enter");
        if (i + 1 < t.typed.size()) {
            c = s.wait_for("the missing file message", [](const ScreenCells& now) {
                return now.text(25, 2, 18) == "File non trovato !";
            });
            EXPECT_TRUE(attrs_are(c, 25, 2, 18, 0x70));
            s.wait_for("the question again", [&](const ScreenCells& now) {
                return now.text(4, 3, 27) == question &&
                       now.text(4, 30, 10) == std::string(10, ' ');
            });
        }
    }
    PaneState st = s.wait_for_exit();
    EXPECT_EQ(st.exit_status, 0);

    // Its last screen stays: the rows keep their places relative to one another.
    int count_row = row_with(s, "Numero passi : ");
    ASSERT_GT(count_row, 0) << s.text_dump();
    std::vector<std::string> rows = lines_of(s.text_dump());
    auto row = [&](int r) {
        return r >= 1 && r <= static_cast<int>(rows.size())
                   ? cp(rows[static_cast<std::size_t>(r - 1)])
                   : "";
    };
    EXPECT_EQ(row(count_row).substr(2, 18),
              "Numero passi : " + (" " + std::to_string(t.steps) + " ").substr(0, 3));
    EXPECT_EQ(row(count_row - 2).substr(2, 27 + t.typed.back().size()), question + t.typed.back());
    if (!t.unmatched_numbers.empty()) {
        EXPECT_EQ(row(count_row + 2).substr(2, t.unmatched_numbers.size()), t.unmatched_numbers);
    }
    std::string count_line = "Trovati " + std::to_string(t.errors) + " errori.";
    if (t.errors > 0) {
        EXPECT_EQ(row(count_row + 17).substr(2, count_line.size()), count_line);
    } else {
        EXPECT_EQ(row_with(s, "Trovati"), 0);
    }

    // No line end after row 25 (a blank message bar is left out, one with text ends without
    // one): a 25th line end would scroll the title row off a terminal of 25 rows. So one line
    // follows the bottom of the frame, blank or the message, before the harness's shell writes
    // its exit line.
    int bottom = row_with(s, "\u2514\u2500\u2500");
    ASSERT_GT(bottom, 0) << s.text_dump();
    EXPECT_EQ(row_with(s, "lumo-e2e-exit-status"), bottom + 2) << s.text_dump();

    EXPECT_EQ(lines_of(folder.read("PROVA.BAS")), expected_program(folder, t.listing));
}

INSTANTIATE_TEST_SUITE_P(Listings, Translation, ::testing::ValuesIn(translations),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace lumo::e2e
