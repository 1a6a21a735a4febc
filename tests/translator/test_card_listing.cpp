// A card as a listing: which files are cards and of which kind, what reading one leaves
// (steps, highest step, marker), and the program lines of its marker and register lines,
// the registers taken as the card dialog takes them.
#include <gtest/gtest.h>

#include "translator/card_listing.hpp"
#include "translator/program_head.hpp"

namespace lumo {
namespace {

using Lines = std::vector<std::string>;

// Only the last part of the path counts, after / or \, in either letter case, and it must be
// lumocard. with exactly three digits. The lines then settle the kind: up to 49 without a marker
// are a half card, while a # line or a 50th line makes it full.
TEST(CardListing, KindByNameAndLines) {
    // Nine lines would fit a half card, so only the #0 line makes this one full.
    const Lines full = {"AV", "S", "#0", "0", "0", "0", "0", "0", "0"};
    // A half card holds steps 72 to 120, which is 120 - 72 + 1 = 49 lines.
    const Lines half(49, "A+");
    const struct {
        const char* name;
        Lines lines;
        CardKind kind;
    } cases[] = {
        {"schede/lumocard.905", full, CardKind::full},
        {"schede\\lumocard.905", full, CardKind::full},
        {"LUMOCARD.001", full, CardKind::full},
        {"lumocard.916", half, CardKind::half},
        {"lumocard.916", Lines(12, "A+"), CardKind::half},  // a file that ends early
        {"lumocard.916", Lines(50, "A+"), CardKind::full},  // too long for a half card
        {"lumocard.916", {"A+", "#1"}, CardKind::full},
        {"lumocard.9050", full, CardKind::none},
        {"lumocard.90a", full, CardKind::none},
        {"prova.lst", full, CardKind::none},
        {"lumocard.905/prova", full, CardKind::none},
    };
    for (const auto& c : cases) EXPECT_EQ(card_kind(c.name, c.lines), c.kind) << c.name;
}

// The highest step is first_step plus the number of steps less one: three lines of a half card
// give 72 + 3 - 1 = 74, and a full card without steps gives 1 + 0 - 1 = 0. Only #1 means a long
// program; with #x in front of it, #x is the marker and #1 merely a line after it.
TEST(CardListing, ReadingLeavesStepsHighestStepAndMarker) {
    const Lines long_part(120, "A+");
    Lines after_120 = long_part;
    after_120.push_back("A-");  // the 121st line is the marker whatever it begins with
    after_120.push_back("5");
    const struct {
        const char* what;
        Lines lines;
        bool half;
        std::size_t steps;
        int highest;
        bool long_program;
        std::optional<std::string> marker;
        std::size_t after;
    } cases[] = {
        {"a full card", {"AV", "S", "#0", "1", "2"}, false, 2, 2, false, "#0", 2},
        {"a long marker", {"AV", "#1"}, false, 1, 1, true, "#1", 0},
        {"the first # line is the marker", {"AV", "#x", "#1"}, false, 1, 1, false, "#x", 1},
        {"no step before the marker", {"#0", "0"}, false, 0, 0, false, "#0", 1},
        {"the file ends in the steps", {"AV", "S"}, false, 2, 2, false, std::nullopt, 0},
        {"120 steps and a 121st line", after_120, false, 120, 120, false, "A-", 1},
        {"a half card", Lines(49, "B+"), true, 49, 120, false, std::nullopt, 0},
        {"a short half card", {"BZ", "A/Z", "W"}, true, 3, 74, false, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CardContents card = c.half ? read_half_card(c.lines) : read_full_card(c.lines);
        EXPECT_EQ(card.first_step, c.half ? 72 : 1);
        EXPECT_EQ(card.steps.size(), c.steps);
        EXPECT_EQ(card.highest_step, c.highest);
        EXPECT_EQ(card.long_program, c.long_program);
        EXPECT_EQ(card.marker, c.marker);
        EXPECT_EQ(card.after_marker.size(), c.after);
    }
}

// The expected BASIC for one register: its text goes into its own variable and T$, VALORE is
// called, and the register takes its number from X#. The literal comes with its quotes already in
// it, so a text joined with CHR$ can be passed too.
std::string set(const char* text, const char* value, const std::string& literal) {
    return std::string(text) + " = " + literal + ": T$ = " + text + ": GOSUB VALORE: " + value +
           " = X#";
}

// In the first case 1,2 fills two registers from one line, so both assignments share a program
// line, and the comma ending -3.25, leaves an empty text for FS#. The line that sets the last
// register also gets the test of SC#; lines left over become REMs, a control byte shown as ?.
TEST(CardListing, RegisterLinesSetTheFreeRegistersAsTheDialogReadsThem) {
    const Lines short_program(10, "A+");
    const Lines hundred_steps(100, "A+");
    const struct {
        const char* what;
        Lines steps;
        Lines card_part;  // the marker line and what follows it
        // SCHEDA: has a line to itself because bwbasic skips a statement that follows a label on
        // the same line.
        Lines program;    // the lines they become
    } cases[] = {
        {"blanks skipped, a comma ends a value and the next starts after it",
         short_program,
         {"#0", "  12.5", "1,2", " -3.25,", "7", "8"},
         {"SCHEDA:", set("DST$", "DS#", "\"12.5\""),
          set("DT$", "D#", "\"1\"") + ": " + set("EST$", "ES#", "\"2\""),
          set("ET$", "E#", "\"-3.25\"") + ": " + set("FST$", "FS#", "\"\""),
          set("FT$", "F#", "\"7\"") + ": IF SC# <> 0 THEN RETURN",
          "REM not read by the card dialog: 8"}},
        {"100 steps and a short marker: only D/ is free",
         hundred_steps,
         {"#0", "4", "5\x04"},
         {"SCHEDA:", set("DST$", "DS#", "\"4\"") + ": IF SC# <> 0 THEN RETURN",
          "REM not read by the card dialog: 5?"}},
        {"a long marker frees all six whatever the steps",
         hundred_steps,
         {"#1", "1", "2", "3", "4", "5", "6"},
         {"SCHEDA:", set("DST$", "DS#", "\"1\""), set("DT$", "D#", "\"2\""),
          set("EST$", "ES#", "\"3\""), set("ET$", "E#", "\"4\""), set("FST$", "FS#", "\"5\""),
          set("FT$", "F#", "\"6\"") + ": IF SC# <> 0 THEN RETURN"}},
        {"the file ends: the rest keep their values",
         short_program,
         {"#0", "1", "2"},
         {"SCHEDA:", set("DST$", "DS#", "\"1\""),
          set("DT$", "D#", "\"2\"") + ": IF SC# <> 0 THEN RETURN"}},
        {"no register line: nothing to call",
         short_program,
         {"#0"},
         {"REM #0 (the card's marker: a short program)"}},
        {"a quote and a control byte cannot end the text or the line",
         short_program,
         {"#0", "a\"b\x19", "x"},
         {"SCHEDA:", set("DST$", "DS#", "\"a\" + CHR$(34) + \"b\" + CHR$(25)"),
          set("DT$", "D#", "\"x\"") + ": IF SC# <> 0 THEN RETURN"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Lines lines = c.steps;
        // None of the steps begins with #, so the marker is found exactly where card_part begins.
        lines.insert(lines.end(), c.card_part.begin(), c.card_part.end());
        const CardLines out = card_register_lines(read_full_card(lines));
        EXPECT_EQ(out.lines, c.program);
        // A marker with nothing after it leaves only a REM, and then there is no routine to call.
        EXPECT_EQ(out.calls_routine, c.card_part.size() > 1);
    }
}

TEST(ProgramHead, SettingHighestStepAndMarkerOnTheirLines) {
    Lines head = {"REM testa", "REM Decimal setting (0 to 15): change it here.",
                  "ND# = 2",   "LP# = 0",
                  "LL# = 0",   "ND# = 9"};  // only the first of each is the head's own
    // The setting goes to ND#, its origin to the REM line, the highest step to LP# and the long
    // marker to LL#, where true is written -1 as BASIC has it.
    fill_program_head(head, {4, "given with --decimals", 76, true});
    EXPECT_EQ(head, (Lines{"REM testa",
                           "REM Decimal setting 4, given with --decimals (0 to 15): change it "
                           "here as on the machine.",
                           "ND# = 4", "LP# = 76", "LL# = -1", "ND# = 9"}));
    // Without the lines it looks for, the head stays as it is and nothing is added.
    Lines own = {"REM a head of the user's own"};
    fill_program_head(own, {4, "given with --decimals", 76, true});
    EXPECT_EQ(own, Lines{"REM a head of the user's own"});
}

}  // namespace
}  // namespace lumo
