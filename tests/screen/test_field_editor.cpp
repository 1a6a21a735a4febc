// The field editor: key sequences typed into the card-number field (row 16, column 39, three
// cells), with the text, the beeps, the cells and the cursor they leave.
#include <map>

#include "screen_fixture.hpp"

namespace lumo::testing {
namespace {

// Keys written as text: plain characters stand for themselves, <NAME> for the others.
std::vector<std::string> parse_keys(const std::string& script) {
    // The table is built on the first call and kept for later ones. Names are looked up with at(),
    // which throws on an unknown name, so a misspelt key in a script fails its test instead of
    // being typed as something else.
    static const std::map<std::string, std::string> named = {
        {"BS", "\b"},
        {"ENTER", "\r"},
        {"ESC", "\x1b"},
        {"TAB", "\t"},
        {"L", two_byte_key(scan_left)},
        {"R", two_byte_key(scan_right)},
        {"UP", two_byte_key(scan_up)},
        {"DOWN", two_byte_key(scan_down)},
        {"END", two_byte_key(scan_end)},
        {"INS", two_byte_key(scan_ins)},
        {"DEL", two_byte_key(scan_del)},
        {"F1", two_byte_key(59)},
    };
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i] == '<') {
            // A name runs to the next '>', so a '<' in a script needs its closing '>'. In "12<L>"
            // the '<' is at 2 and the '>' at 4: the name is the one character at 3, and i moves to
            // 4 so that the loop goes on behind the bracket.
            auto end = script.find('>', i);
            keys.push_back(named.at(script.substr(i + 1, end - i - 1)));
            i = end;
        } else {
            keys.push_back(std::string(1, script[i]));
        }
    }
    return keys;
}

struct EditCase {
    const char* name;
    // The text the field opens with. A digit typed first replaces it whole ("42" then 7 gives
    // "7"), while END or backspace first edits it ("427" and "4"). It is cut to three cells, and
    // one leading blank is dropped.
    const char* caller_text;
    const char* keys;  // a script without a leaving key stops mid-edit
    const char* text;
    // Beeps add up over the refusals of a single key: a letter costs one, a digit into a full
    // field one, a letter into a full field two, a minus after a digit two, and a minus into a
    // full field three.
    int beeps;
    // Unused cells show '_' while editing and turn to blanks once the field is left.
    const char* cells;  // the three field cells afterwards
    // Three typed digits put the cursor on column 42, one past the field; two lefts then bring it
    // to 40, so a 9 typed there turns "123" into "193".
    int cursor_col;     // while editing; after leaving the cursor is hidden on column 39
};

class FieldEditor : public ScreenTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(FieldEditor, KeySequence) {
    const EditCase& k = GetParam();
    // The whole script is queued before the field opens. A key behind a leaving key, as the 2 in
    // "1<UP>2", must not reach the text.
    for (const auto& key : parse_keys(k.keys)) pf.push_key(key);
    // Foreground 7 on background 1 is attribute 1 * 16 + 7 = 0x17, which the three cells must
    // carry afterwards.
    pf.color(7, 1);
    std::string text = k.caller_text;
    bool left_field = true;
    // The exception marks a queue that ran dry in mid-edit. The text, cells and cursor are then
    // checked as they stood while the field waited for its next key.
    try {
        edit_field(m, text, 16, 39, 3);
    } catch (const InputExhausted&) {
        left_field = false;
    }
    EXPECT_EQ(text, k.text);
    EXPECT_EQ(pf.beeps, k.beeps);
    EXPECT_EQ(chars(16, 39, 3), k.cells);
    EXPECT_EQ(attrs(16, 39, 3), same(3, 0x17));
    EXPECT_EQ(pf.cursor_row, 16);
    EXPECT_EQ(pf.cursor_col, left_field ? 39 : k.cursor_col);
    EXPECT_EQ(pf.cursor_visible, !left_field);
    if (!left_field) {
        EXPECT_EQ(pf.cursor_start, 1);
        EXPECT_EQ(pf.cursor_end, 10);
    }
    EXPECT_GT(pf.presents, 0);
    // The field covers columns 39 to 41, so column 42 is the first cell behind it.
    EXPECT_EQ(pf.char_at(16, 42), 0) << "nothing written past the field";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FieldEditor,
    ::testing::Values(
        EditCase{"backspace_on_empty", "", "<BS>", "", 1, "___", 39},
        EditCase{"fourth_digit_refused", "", "1234", "123", 1, "123", 42},
        EditCase{"letter_refused", "", "1a", "1", 1, "1__", 40},
        EditCase{"blank_refused", "", "1 ", "1", 1, "1__", 40},
        EditCase{"letter_into_full_field", "", "123a", "123", 2, "123", 42},
        EditCase{"control_character", "", "<TAB>", "", 2, "___", 39},
        EditCase{"minus_first", "", "-", "-", 0, "-__", 40},
        EditCase{"signed_number", "", "-12<ENTER>", "-12", 0, "-12", 0},
        EditCase{"minus_after_digit", "", "1-", "1", 2, "1__", 40},
        EditCase{"plus_after_digit", "", "1+", "1", 2, "1__", 40},
        EditCase{"minus_into_full_field", "", "123-", "123", 3, "123", 42},
        EditCase{"left_left_overwrites", "", "123<L><L>9", "193", 0, "193", 41},
        EditCase{"end_then_backspace", "", "123<L><L>9<END><BS>", "19", 0, "19_", 41},
        EditCase{"backspace_takes_the_last", "", "12<L><BS>", "1", 0, "1__", 40},
        EditCase{"esc_keeps_the_text", "", "42<ESC>", "42", 0, "42 ", 0},
        EditCase{"enter_on_untouched_field", "7", "<ENTER>", "7", 0, "7  ", 0},
        EditCase{"enter_on_empty_field", "", "<ENTER>", "", 0, "   ", 0},
        EditCase{"first_key_replaces_caller_text", "42", "7", "7", 0, "7__", 40},
        EditCase{"end_appends_to_caller_text", "42", "<END>7", "427", 0, "427", 42},
        EditCase{"backspace_on_caller_text", "42", "<BS>", "4", 0, "4__", 40},
        EditCase{"caller_text_cut_to_the_field", "12345", "<ENTER>", "123", 0, "123", 0},
        EditCase{"caller_text_loses_one_leading_blank", " 5", "<ENTER>", "5", 0, "5  ", 0},
        EditCase{"ins_at_first_position", "", "12<L><L><INS>5", "52", 0, "52_", 40},
        EditCase{"ins_opens_a_blank", "", "12<L><INS>", "1 2", 0, "1 2", 40},
        EditCase{"ins_then_digit", "", "12<L><INS>9", "192", 0, "192", 41},
        EditCase{"ins_in_full_field", "", "123<L><INS>", "123", 1, "123", 41},
        EditCase{"del_in_the_text", "", "123<L><L><DEL>", "13", 0, "13_", 40},
        EditCase{"del_then_digit_overwrites", "", "123<L><L><DEL>5", "15", 0, "15_", 41},
        EditCase{"del_past_the_text", "", "12<DEL>3", "123", 1, "123", 42},
        EditCase{"right_stops_at_the_text", "", "12<L><L><R><R><R>", "12", 1, "12_", 41},
        EditCase{"right_after_full_field", "", "123<R>", "123", 0, "123", 42},
        EditCase{"left_at_first_cell", "", "<L>", "", 1, "___", 39},
        EditCase{"up_leaves", "", "1<UP>2", "1", 0, "1  ", 0},
        EditCase{"down_leaves", "", "1<DOWN>2", "1", 0, "1  ", 0},
        EditCase{"other_two_byte_key", "", "1<F1>", "1", 1, "1__", 40},
        EditCase{"backspace_on_empty_starts_afresh", "", "1<L><BS><BS>5", "5", 1, "5__", 40}),
    CaseName());

// The field sits in the last column, so a second digit written past it would land in row 6, column
// 1. The 2 is refused with one beep instead.
TEST_F(ScreenTest, FieldOfOneCellTakesOneDigit) {
    for (const auto& key : parse_keys("12<ENTER>")) pf.push_key(key);
    std::string text;
    edit_field(m, text, 5, 80, 1);
    EXPECT_EQ(text, "1");
    EXPECT_EQ(pf.beeps, 1);
    EXPECT_EQ(pf.char_at(5, 80), '1');
    EXPECT_EQ(pf.char_at(6, 1), 0);
}

}  // namespace
}  // namespace lumo::testing
