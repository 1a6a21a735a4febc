// Terminal keys and mouse reports as the DOS programs saw them.
#include <gtest/gtest.h>

// Both macros must stand before curses.h is included. This one makes it declare the wide-character
// calls; NCURSES_NOMACROS stops it from defining macros with common names such as move or clear,
// which would rewrite C++ members of the same name.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <fcntl.h>
#include <ncursesw/curses.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "terminal/terminal_input.hpp"
#include "tests/terminal/curses_fixture.hpp"

namespace lumo {
namespace {

// The flag is part of the key's identity, because the same number can be a KEY_ constant or a
// character's code point. The expected key is the byte string a DOS program reads: one byte for a
// character, the form two_byte_key builds for an extended key, empty when nothing is to be
// delivered.
struct KeyCase {
    const char* name;
    bool function;
    int code;
    std::string key;
};

// Several terminal codes fold into one PC key: CR, LF and KEY_ENTER all give CR, and 127, 8 and
// KEY_BACKSPACE all give BS. Characters beyond ASCII go from their Unicode code point to the code
// page 437 byte, so U+00A3 becomes 0x9C. The euro sign has no such byte and gives an empty string
// rather than a substitute.
const KeyCase key_cases[] = {
    {"digit", false, '7', "7"},
    {"letter keeps its case", false, 'd', "d"},
    {"Enter as CR", false, '\r', "\r"},
    {"Enter as LF", false, '\n', "\r"},
    {"Enter on the keypad", true, KEY_ENTER, "\r"},
    {"Backspace as DEL", false, 127, "\b"},
    {"Backspace as BS", false, 8, "\b"},
    {"Backspace key", true, KEY_BACKSPACE, "\b"},
    {"Esc", false, 27, "\x1b"},
    {"Tab", false, 9, "\t"},
    {"up", true, KEY_UP, two_byte_key(scan_up)},
    {"down", true, KEY_DOWN, two_byte_key(scan_down)},
    {"left", true, KEY_LEFT, two_byte_key(scan_left)},
    {"right", true, KEY_RIGHT, two_byte_key(scan_right)},
    {"End", true, KEY_END, two_byte_key(scan_end)},
    {"Ins", true, KEY_IC, two_byte_key(scan_ins)},
    {"Del", true, KEY_DC, two_byte_key(scan_del)},
    {"Home", true, KEY_HOME, two_byte_key(71)},
    {"F1", true, KEY_F(1), two_byte_key(59)},
    {"F10", true, KEY_F(10), two_byte_key(68)},
    {"pound sign", false, 0xA3, "\x9C"},
    {"divide sign", false, 0xF7, "\xF6"},
    {"character with no PC byte", false, 0x20AC, ""},
    {"key with no PC counterpart", true, KEY_F(20), ""},
};

TEST(TerminalInput, KeysAsThePcKeyboardGaveThem) {
    for (const auto& c : key_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dos_key(c.function, c.code), c.key);
    }
}

struct ReportCase {
    const char* name;
    unsigned long bstate;
    MouseReport report;
};

// The middle button and plain motion give an empty report, not an error, since the pointer may
// still have moved. ncurses can fold a press and its release into one BUTTON1_CLICKED; it must set
// both halves, or the click would be lost or the button would stay down.
const ReportCase report_cases[] = {
    {"left press", BUTTON1_PRESSED, {mouse_left, 0}},
    {"left release", BUTTON1_RELEASED, {0, mouse_left}},
    {"right press", BUTTON3_PRESSED, {mouse_right, 0}},
    {"right release", BUTTON3_RELEASED, {0, mouse_right}},
    {"middle button is no PC button", BUTTON2_PRESSED, {0, 0}},
    {"motion only", REPORT_MOUSE_POSITION, {0, 0}},
    {"a click reported whole", BUTTON1_CLICKED, {mouse_left, mouse_left}},
};

TEST(TerminalInput, MouseReports) {
    for (const auto& c : report_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mouse_report(c.bstate), c.report);
    }
}

// The position is a terminal cell counted from 0, whereas the expected statuses count rows and
// columns from 1. A step at 4, 9 is therefore seen at 5, 10.
struct Step {
    MouseReport report;
    int y, x;
};

// The vectors in the test are compared as a whole, which needs the defaulted equality.
struct Seen {
    int row, col, bx;
    bool operator==(const Seen&) const = default;
};

struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<Seen> statuses;  // what status calls give afterwards, in turn
};

// A press waits for a status call even if its release has already come. The call that delivers it
// gives the place of the press and that one button; once no press is left, the calls give the
// current position and the buttons held. In the drag, the press at 0, 0 is seen at 1, 1 first and
// only then the pointer at 8, 8. In the last case two presses wait, so the left release shows only
// in the third status.
const SequenceCase sequence_cases[] = {
    {"press held", {{{mouse_left, 0}, 4, 9}}, {{5, 10, mouse_left}, {5, 10, mouse_left}}},
    {"press and release before the status call is seen once",
     {{{mouse_left, 0}, 4, 9}, {{0, mouse_left}, 4, 9}},
     {{5, 10, mouse_left}, {5, 10, 0}}},
    {"drag: the press where it was made, then the button held where the pointer is",
     {{{mouse_left, 0}, 0, 0}, {{0, 0}, 7, 7}},
     {{1, 1, mouse_left}, {8, 8, mouse_left}}},
    {"motion alone", {{{0, 0}, 24, 79}}, {{25, 80, 0}}},
    {"right held while left clicks: both presses in turn, then right held",
     {{{mouse_right, 0}, 1, 1}, {{mouse_left, 0}, 1, 1}, {{0, mouse_left}, 1, 1}},
     {{2, 2, mouse_right}, {2, 2, mouse_left}, {2, 2, mouse_right}}},
};

TEST(TerminalInput, ReportsDriveTheMouseDriver) {
    for (const auto& c : sequence_cases) {
        SCOPED_TRACE(c.name);
        MouseDriver m;
        for (const auto& s : c.steps) apply_mouse_report(m, s.report, Layout{true, 0, 0}, s.y, s.x);
        std::vector<Seen> seen;
        // Each status call can use up a waiting press, so the number and order of the calls are
        // part of what is tested.
        for (std::size_t i = 0; i < c.statuses.size(); ++i) {
            // Function 3 of the DOS mouse driver returns the buttons in bx and the position in cx
            // (across) and dx (down). A text cell is 8 units wide and high, so cx 72 is column 72
            // / 8 + 1 = 10.
            int ax = 3, bx = 0, cx = 0, dx = 0;
            m.call(ax, bx, cx, dx);
            seen.push_back({dx / 8 + 1, cx / 8 + 1, bx});
        }
        EXPECT_EQ(seen, c.statuses);
    }
}

TEST(TerminalInput, PositionIsRelativeToTheCentredScreen) {
    MouseDriver m;
    // An empty report still moves the pointer: row 6 - 2 + 1 = 5 and column 14 - 5 + 1 = 10.
    apply_mouse_report(m, {}, Layout{true, 2, 5}, 6, 14);
    EXPECT_EQ(m.row(), 5);
    EXPECT_EQ(m.col(), 10);
}

// While the window is too small only the message shows: a left press would work the key under
// the pointer's last cell out of sight, so it presses nothing; the right button still ends the
// program, and a release still lets go of a button held from before.
TEST(TerminalInput, TooSmallTerminalKeepsThePointerAndTakesNoLeftPress) {
    MouseDriver m;
    m.move_to_cell(3, 3);
    apply_mouse_report(m, {mouse_left, 0}, Layout{false, 0, 0}, 10, 10);
    // Had the position been taken over, the row would now be 11.
    EXPECT_EQ(m.row(), 3);
    EXPECT_EQ(m.held, 0);
    // Checking held alone is not enough: a press left waiting would still reach the program at its
    // next status call.
    EXPECT_FALSE(m.press_waiting());
    apply_mouse_report(m, {mouse_right, 0}, Layout{false, 0, 0}, 10, 10);
    EXPECT_EQ(m.held, mouse_right);
    // A second driver starts with the left button down, so that the release has something to let
    // go of. The first driver has only the right button held by now.
    MouseDriver held_before;
    held_before.press(mouse_left);
    apply_mouse_report(held_before, {0, mouse_left}, Layout{false, 0, 0}, 10, 10);
    EXPECT_EQ(held_before.held, 0);
}

// The events of a reader as one line: keys as their character (or #code, fk<code> for a
// function key), mouse reports as m<y>,<x> with +L/+R pressed and -L/-R released.
std::string describe(const TerminalEvent& e) {
    if (!e.is_mouse) {
        if (e.code.function_key) return "fk" + std::to_string(e.code.code);
        // The space is left out of the printable range on purpose: events are separated by spaces,
        // so a typed one appears as #32.
        if (e.code.code > 0x20 && e.code.code < 0x7F) return std::string(1, char(e.code.code));
        return "#" + std::to_string(e.code.code);
    }
    std::string text = "m" + std::to_string(e.y) + "," + std::to_string(e.x);
    if (e.report.pressed & mouse_left) text += "+L";
    if (e.report.pressed & mouse_right) text += "+R";
    if (e.report.released & mouse_left) text += "-L";
    if (e.report.released & mouse_right) text += "-R";
    return text;
}

// The separator goes in only when the line already has text, so calls that yield no events leave
// no stray spaces, and events from feed and idle join evenly.
void add(std::string& line, const TerminalEvents& events) {
    for (const auto& e : events) line += (line.empty() ? "" : " ") + describe(e);
}

// Without the cast, a byte such as 0xE9 would become -23 where char is signed, instead of the 233
// that the reader cases expect.
TerminalCode plain(char c) {
    return {false, static_cast<unsigned char>(c)};
}

// Bytes that reach the reader at one time, one code each, then wget_wch's ERR.
struct Piece {
    // The time is absolute, not a gap since the previous piece. The reader is told the time with
    // each call, so the cases need no sleeping and give the same result on each run.
    long at_ms;
    std::string bytes;
};

// Buttons held and any unfinished sequence stay in the reader between calls, so a caller can
// spread one mouse gesture over several calls with the same reader.
std::string read_pieces(SgrMouseReader& reader, const std::vector<Piece>& pieces) {
    std::string line;
    for (const auto& p : pieces) {
        for (char c : p.bytes) add(line, reader.feed(plain(c), p.at_ms));
        // This idle call comes at the same moment as the piece's last byte. It releases a lone ESC
        // or ESC [ as keys at once, but a report already begun with ESC [ < stays pending until
        // its wait is over.
        add(line, reader.idle(p.at_ms));
    }
    return line;
}

// The limit itself counts as late: the rest of a report arriving at 24 ms still completes it, at
// 25 ms it does not.
constexpr int wait_ms = 25;

// An empty expected string means that the bytes were swallowed without any event, which is the
// outcome wanted for malformed input.
struct ReaderCase {
    const char* name;
    std::vector<Piece> pieces;
    const char* events;
};

// That makes 33 fields, of which only the last holds a digit.
const std::string many_fields = "\x1b[<" + std::string(32, ';') + "1M";

// The fields are button, column and row, the last two counted from 1, so 0;10;5 gives m4,9. M
// presses and m releases. In the button field 32 marks motion, 4, 8 and 16 are modifiers and are
// ignored, and 64 or 128 mark other buttons: 66 is 64 + 2 and must not pass for the right button.
// +L or -L appears only when the button's state changes. A malformed report is dropped through its
// final byte. One cut short or overdue is dropped too, but what follows passes as keys, as in "M
// 5".
const ReaderCase reader_cases[] = {
    // Whole reports.
    {"left press", {{0, "\x1b[<0;10;5M"}}, "m4,9+L"},
    {"left click", {{0, "\x1b[<0;10;5M\x1b[<0;10;5m"}}, "m4,9+L m4,9-L"},
    {"right click", {{0, "\x1b[<2;80;25M\x1b[<2;80;25m"}}, "m24,79+R m24,79-R"},
    {"drag presses nothing again",
     {{0, "\x1b[<0;1;1M\x1b[<32;2;1M\x1b[<32;3;1M\x1b[<0;3;1m"}},
     "m0,0+L m0,1 m0,2 m0,2-L"},
    {"press of a button already down", {{0, "\x1b[<2;1;1M\x1b[<2;1;1M"}}, "m0,0+R m0,0"},
    {"both buttons", {{0, "\x1b[<0;1;1M\x1b[<2;1;1M\x1b[<0;1;1m"}}, "m0,0+L m0,0+R m0,0-L"},
    {"motion with no button", {{0, "\x1b[<35;3;4M"}}, "m3,2"},
    {"motion naming the last button, none down",
     {{0, "\x1b[<0;1;1M\x1b[<0;1;1m\x1b[<32;2;1M\x1b[<34;3;1M"}},
     "m0,0+L m0,0-L m0,1 m0,2"},
    {"release of a button not down", {{0, "\x1b[<0;1;1m"}}, "m0,0"},
    {"release of the other button", {{0, "\x1b[<0;1;1M\x1b[<2;1;1m"}}, "m0,0+L m0,0"},
    {"middle button", {{0, "\x1b[<1;1;1M\x1b[<1;1;1m"}}, "m0,0 m0,0"},
    {"Shift, Meta and Ctrl do not matter", {{0, "\x1b[<28;1;1M\x1b[<28;1;1m"}}, "m0,0+L m0,0-L"},
    {"wheel up and down", {{0, "\x1b[<64;7;7M\x1b[<65;7;7M"}}, "m6,6 m6,6"},
    {"wheel to the side is no right button", {{0, "\x1b[<66;7;7M"}}, "m6,6"},
    {"extra button is no left button", {{0, "\x1b[<128;7;7M"}}, "m6,6"},
    {"largest fields", {{0, "\x1b[<0;99999;99999M"}}, "m99998,99998+L"},
    {"leading zeros", {{0, "\x1b[<00000;00001;00002M"}}, "m1,0+L"},
    {"between keys", {{0, "a\x1b[<0;1;1Mb"}}, "a m0,0+L b"},
    {"in two pieces", {{0, "\x1b[<0;4"}, {10, ";5M"}}, "m4,3+L"},
    {"rest just in time", {{0, "\x1b[<0;4;5"}, {24, "M"}}, "m4,3+L"},
    // Malformed: dropped up to the final byte, no keys.
    {"many fields", {{0, many_fields}}, ""},
    {"many fields after keys", {{0, "12" + many_fields + "3"}}, "1 2 3"},
    {"two fields", {{0, "\x1b[<0;1M"}}, ""},
    {"four fields", {{0, "\x1b[<0;1;1;1M"}}, ""},
    {"empty first field", {{0, "\x1b[<;1;1M"}}, ""},
    {"empty middle field", {{0, "\x1b[<0;;1M"}}, ""},
    {"empty last field", {{0, "\x1b[<0;1;M"}}, ""},
    {"no fields", {{0, "\x1b[<M"}}, ""},
    {"six digits", {{0, "\x1b[<0;100000;1M"}}, ""},
    {"thousands of digits", {{0, "\x1b[<" + std::string(5000, '9') + ";1;1M"}}, ""},
    {"column 0", {{0, "\x1b[<0;0;1M"}}, ""},
    {"row 0", {{0, "\x1b[<0;1;0m"}}, ""},
    {"another final byte", {{0, "\x1b[<0;1;1x"}}, ""},
    {"colon", {{0, "\x1b[<0:1;1;1M"}}, ""},
    {"private marker", {{0, "\x1b[<?0;1;1M"}}, ""},
    {"intermediate byte", {{0, "\x1b[<0;1;1 M"}}, ""},
    {"malformed then whole", {{0, "\x1b[<0;1M\x1b[<0;2;3M"}}, "m2,1+L"},
    // Cut short.
    {"by a control", {{0, "\x1b[<0;1\r"}}, "#13"},
    {"by the next report", {{0, "\x1b[<0;1\x1b[<0;2;3M"}}, "m2,1+L"},
    {"by a character beyond ASCII", {{0, "\x1b[<0;1\xe9"}}, "#233"},
    {"rest never came", {{0, "\x1b[<0;1;1"}}, ""},
    {"rest overdue", {{0, "\x1b[<0;4;5"}, {25, "M5"}}, "M 5"},
    {"many fields, rest overdue", {{0, "\x1b[<;;;;;;;;;;"}, {100, ";;1M"}}, "; ; 1 M"},
    // ESC and "[" that begin no report.
    {"lone ESC", {{0, "\x1b"}}, "#27"},
    {"ESC then a key", {{0, "\x1bx"}}, "#27 x"},
    {"ESC [ then a control", {{0, "\x1b[\r"}}, "#27 [ #13"},
    {"ESC [ alone", {{0, "\x1b["}}, "#27 ["},
    {"ESC ESC", {{0, "\x1b\x1b"}}, "#27 #27"},
    {"ESC [ ESC", {{0, "\x1b[\x1b"}}, "#27 [ #27"},
    {"ESC before a report", {{0, "\x1b\x1b[<0;1;1M"}}, "#27 m0,0+L"},
    {"ESC [ before a report", {{0, "\x1b[\x1b[<0;1;1M"}}, "#27 [ m0,0+L"},
    {"ESC whose rest came after the escape delay",
     {{0, "\x1b"}, {30, "[<0;1;1M"}},
     "#27 [ < 0 ; 1 ; 1 M"},
    {"ESC O alone", {{0, "\x1bO"}}, "#27 O"},
    // Control sequences of keys ncurses did not know: dropped whole, never keys.
    {"function key", {{0, "1\x1b[21~2"}}, "1 2"},
    {"cursor key in the other mode", {{0, "\x1b[A"}}, ""},
    {"key with a modifier", {{0, "\x1b[1;5C"}}, ""},
    {"SS3 key", {{0, "\x1bOx7"}}, "7"},
    {"focus report", {{0, "\x1b[I"}}, ""},
    {"sequence cut short by a control", {{0, "\x1b[21\r"}}, "#13"},
    {"sequence cut short by the next report", {{0, "\x1b[2\x1b[<0;2;3M"}}, "m2,1+L"},
    {"sequence whose rest is overdue", {{0, "\x1b[21"}, {25, "~5"}}, "~ 5"},
};

TEST(SgrMouseReader, Reports) {
    for (const auto& c : reader_cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh reader: a button left down or a sequence left open would change
        // what the next case gives.
        SgrMouseReader reader(wait_ms);
        EXPECT_EQ(read_pieces(reader, c.pieces), c.events);
    }
}

// A function key arrives as one code, never as part of a byte sequence, so it ends whatever was
// begun. The unfinished report vanishes and KEY_UP passes on, while the lone ESC comes out as a
// key ahead of KEY_MOUSE, which keeps the order of typing. By the final idle call nothing is
// pending.
TEST(SgrMouseReader, FunctionKeys) {
    SgrMouseReader reader(wait_ms);
    std::string line;
    for (char c : std::string("\x1b[<0;1")) add(line, reader.feed(plain(c), 0));
    add(line, reader.feed({true, KEY_UP}, 0));  // cuts the report short
    add(line, reader.feed(plain('\x1b'), 0));
    add(line, reader.feed({true, KEY_MOUSE}, 0));  // an X10 report read by ncurses
    add(line, reader.idle(0));
    EXPECT_EQ(line, "fk" + std::to_string(KEY_UP) + " #27 fk" + std::to_string(KEY_MOUSE));
}

// Without forget_buttons the reader would still hold the left button as down, and the second press
// would come out as plain "m0,0" with no +L.
TEST(SgrMouseReader, ForgottenButtonsArePressedAgain) {
    SgrMouseReader reader(wait_ms);
    // The events are discarded; the call is made only to leave the left button down in the reader.
    read_pieces(reader, {{0, "\x1b[<0;1;1M"}});
    reader.forget_buttons();  // its release went to another program
    EXPECT_EQ(read_pieces(reader, {{1, "\x1b[<0;1;1M"}}), "m0,0+L");
}

// Every event of the bytes as one line, as describe shows them.
std::string read_line(CursesFeed& feed, const std::string& bytes, SgrMouseReader& reader) {
    std::string line;
    // The bytes go through the feed here, while read_pieces hands them straight to the reader. The
    // joining matches add, so lines from both routes can be compared.
    for (const auto& e : feed.read_events(bytes, reader))
        line += (line.empty() ? "" : " ") + describe(e);
    return line;
}

// Reports of the shapes a terminal sends, one write each as they come from a mouse.
const std::vector<std::vector<std::string>> report_sequences = {
    {"\x1b[<0;10;5M", "\x1b[<0;10;5m"},
    {"\x1b[<2;80;25M", "\x1b[<2;80;25m"},
    {"\x1b[<0;1;1M", "\x1b[<32;2;1M", "\x1b[<32;3;2M", "\x1b[<0;3;2m"},
    {"\x1b[<2;1;1M", "\x1b[<34;5;1M", "\x1b[<2;5;1m"},
    {"\x1b[<0;1;1M", "\x1b[<2;1;1M", "\x1b[<0;1;1m", "\x1b[<2;1;1m"},
    {"\x1b[<0;1;1M", "\x1b[<2;1;1m", "\x1b[<0;1;1m"},
    {"\x1b[<35;3;4M", "\x1b[<3;3;4M", "\x1b[<0;3;4m"},
    {"\x1b[<1;1;1M", "\x1b[<33;2;1M", "\x1b[<1;2;1m"},
    {"\x1b[<4;1;1M", "\x1b[<8;1;1m", "\x1b[<16;1;1M", "\x1b[<20;1;1m"},
    {"\x1b[<64;7;7M", "\x1b[<65;7;7M", "\x1b[<64;7;7m"},
    {"\x1b[<0;300;200M", "\x1b[<32;301;200M", "\x1b[<0;301;200m"},
};

// The reader gives what ncurses gave for the reports it could read without harm.
TEST(SgrMouseReader, ReadsReportsAsNcursesDid) {
    for (const auto& sequence : report_sequences) {
        SCOPED_TRACE(sequence.front());
        std::string theirs, ours;
        {
            // This test does not call keep_sgr_reports_from_curses, so ncurses still parses the
            // reports. The inner scope ends the feed before the same reports go to a reader alone.
            CursesFeed feed("xterm-256color");
            ASSERT_TRUE(feed.ok());
            SgrMouseReader reader(wait_ms);
            // The space after each report stays in even when it gave no events, so an event that
            // moved from one report to the next would show up as a difference.
            for (const auto& r : sequence) theirs += read_line(feed, r, reader) + " ";
        }
        // The second route starts with a new reader, so that buttons tracked during the first
        // cannot influence it.
        SgrMouseReader reader(wait_ms);
        for (const auto& r : sequence) ours += read_pieces(reader, {{0, r}}) + " ";
        EXPECT_EQ(ours, theirs);
    }
}

// The sgr flag is the expected result of keep_sgr_reports_from_curses for that terminal
// description, not a setting passed in.
struct CursesCase {
    const char* name;
    const char* term;
    bool sgr;
    std::string bytes;
    const char* events;
};

// In the vt100 case the sequence is not in the key table, so it arrives as separate codes and the
// reader drops it whole, leaving 7 and 8. The X10 report takes the other route: ncurses decodes
// its three bytes, each offset by 32. The space is button 0 and each "!" (33) is position 1, hence
// m0,0+L.
const CursesCase curses_cases[] = {
    {"report of many fields", "xterm-256color", true, many_fields, ""},
    {"cut short", "xterm-256color", true, "\x1b[<" + std::string(40, ';') + "1", ""},
    {"after keys", "xterm-256color", true, "7\x1b[A" + many_fields + "8", "7 8"},
    {"key the description lacks", "vt100", false, "7\x1b[21~8", "7 8"},
    {"whole report", "xterm-256color", true, "\x1b[<0;41;12M", "m11,40+L"},
    {"lone ESC", "xterm-256color", true, "\x1b", "#27"},
    {"X10 report stays with ncurses", "screen", false, "\x1b[M !!", "m0,0+L"},
};

// Taken off the key table, an SGR report reaches the reader as plain codes: one of many fields
// cannot reach ncurses' own parser.
TEST(SgrMouseReader, ReportsPassNcursesAsPlainCodes) {
    for (const auto& c : curses_cases) {
        SCOPED_TRACE(c.name);
        CursesFeed feed(c.term);
        ASSERT_TRUE(feed.ok());
        // The call has to come before any bytes are read, because ncurses matches input against
        // its key table as it reads.
        EXPECT_EQ(keep_sgr_reports_from_curses(), c.sgr);
        SgrMouseReader reader(wait_ms);
        EXPECT_EQ(read_line(feed, c.bytes, reader), c.events);
    }
}

// The keypad in application mode sends its own codes: bound to ours, whatever the terminal
// description knows of them (xterm's names some of them, and its ka1 is keypad 7, not
// Home), they come out as the PC keys of a calculator's keypad.
TEST(TerminalInput, KeypadInApplicationModeIsACalculatorsKeypad) {
    // Eleven sequences of ESC, O and one letter, in the same order as the expected keys below; the
    // two lists must be changed together.
    const std::string sent = "\x1bOo\x1bOj\x1bOk\x1bOm\x1bOM\x1bOn\x1bOl\x1bOw\x1bOp\x1bOy\x1bOX";
    // The keypad's slash and star are two-byte keys, so a program can tell them from the typed
    // characters. The other keys give the same byte as their typed counterparts.
    const std::vector<std::string> expected = {two_byte_key(scan_keypad_slash),
                                               two_byte_key(scan_keypad_star),
                                               "+",
                                               "-",
                                               "\r",
                                               ".",
                                               ",",
                                               "7",
                                               "0",
                                               "9",
                                               "="};
    for (const char* term : {"xterm", "xterm-256color", "tmux-256color", "screen", "linux", "vt220",
                             "rxvt-unicode-256color"}) {
        SCOPED_TRACE(term);
        CursesFeed feed(term);
        // A system without one of these descriptions skips it instead of failing, so the set of
        // terminals really tested depends on the terminfo installed.
        if (!feed.ok()) continue;  // a description this system lacks
        // ncurses keeps key bindings per screen, so they are made anew for each feed, after it is
        // open and before the bytes are read.
        define_keypad_keys();
        SgrMouseReader reader(wait_ms);
        std::vector<std::string> keys;
        // A code without a PC key adds an empty string, and a sequence the reader drops adds
        // nothing. Either way the vector differs from the expected one, so an unbound key cannot
        // go unnoticed.
        for (const TerminalEvent& e : feed.read_events(sent, reader))
            keys.push_back(dos_key(e.code.function_key, e.code.code));
        EXPECT_EQ(keys, expected);
    }
}

}  // namespace
}  // namespace lumo
