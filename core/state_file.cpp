// Writing and reading lumo.sta's text (the format: core/state_file.hpp). The reader fills a
// SavedMachine of its own and hands it over only once the last line has been read and every
// item found, so a damaged file changes nothing.
#include "core/state_file.hpp"

#include <algorithm>
#include <cmath>
#include <locale>
#include <map>
#include <sstream>
#include <vector>

#include "core/core.hpp"
#include "platform/double_text.hpp"
#include "platform/file_lines.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"
#include "screen/screen_positions.hpp"

namespace lumo {

namespace {

constexpr std::uint8_t error_light_bright = 12;
// The range of a whole-number item whose row in the table gives none of its own.
constexpr int most_16_bit = 32767, least_16_bit = -32768;
// Slots are counted from 1 to 11, so index 0 of digit_slots is neither written nor read.
constexpr int constant_slots = 11, tape_rows = tape_bottom_row - tape_top_row + 1;
const char* const hex_digits = "0123456789abcdef";

// The items that stand once each, in the order they are written.
struct ScalarItem {
    const char* key;
    // Each row sets exactly one of these four member pointers, and that one decides the item's
    // form in the file: a text between bars, a whole number, -1 or 0, or a number of seconds.
    // Writer and reader both test text, integer and number and take boolean as what is left, so a
    // row with none set would go through a null member pointer.
    std::string SavedMachine::*text = nullptr;
    int SavedMachine::*integer = nullptr;
    bool SavedMachine::*boolean = nullptr;
    double SavedMachine::*number = nullptr;
    // Used for whole numbers only; the reader refuses a value outside them.
    int low = least_16_bit, high = most_16_bit;
};
// One table serves the writer, the reader and the check for missing items. The reader finds a row
// by its key, so the order matters only for writing. A row added here becomes an item every file
// must have, and files written without it are then refused as incomplete.
const ScalarItem scalar_items[] = {
    {"step pointer", nullptr, &SavedMachine::step_pointer},
    {"character index", nullptr, &SavedMachine::character_index},
    {"highest step", nullptr, &SavedMachine::highest_step},
    {"long program", nullptr, nullptr, &SavedMachine::long_program},
    {"decimal setting", nullptr, &SavedMachine::decimal_setting, nullptr, nullptr, 0, 15},
    {"record switch", &SavedMachine::record_switch},
    {"program switch", &SavedMachine::program_switch},
    {"keyboard lock", &SavedMachine::keyboard_lock},
    {"instruction buffer", &SavedMachine::instruction_buffer},
    {"entry digits", &SavedMachine::entry_digits},
    {"entry sign", &SavedMachine::entry_sign},
    {"point typed", nullptr, nullptr, &SavedMachine::point_typed},
    {"new number", nullptr, nullptr, &SavedMachine::new_number},
    {"first point", nullptr, nullptr, &SavedMachine::first_point},
    {"continue line", nullptr, nullptr, &SavedMachine::continue_flag},
    {"tape line", &SavedMachine::tape_line},
    {"listing pointer", nullptr, &SavedMachine::listing_pointer},
    {"jump return", nullptr, &SavedMachine::jump_return},
    {"error code", nullptr, &SavedMachine::error_code, nullptr, nullptr, error_none,
     error_no_reference_point},
    {"error light", nullptr, nullptr, &SavedMachine::error_light},
    {"run timer", nullptr, nullptr, nullptr, &SavedMachine::run_timer},
    {"timer shown", &SavedMachine::timer_shown},
};

// Takes r from 0 to register_count inclusive: the one past the named registers stands for r_split,
// which is kept apart from the reg array.
std::string register_key(int r) {
    return std::string("register ") + (r < register_count ? register_names[r] : "R/");
}

// --- writing ---

std::string escaped(std::string_view text) {
    // Cut before escaping, because the reader measures the limit on the text after undoing the
    // escapes. A bar inside the text needs no escape: the reader takes the first bar of the line
    // and its last character as the two ends, so a|b is written |a|b| and comes back whole. Line
    // ends are escaped because each item must stay on one line.
    text = text.substr(0, state_text_limit);
    std::string out = "|";
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + "|";
}

std::string boolean_text(bool b) {
    return b ? "-1" : "0";
}

std::string hex(std::uint8_t byte) {
    return {hex_digits[byte >> 4], hex_digits[byte & 15]};
}

std::string attributes_text(const SavedMachine::TapeRow& row) {
    const auto& a = row.attributes;
    // A row of one colour is written as a single pair of digits, such as 07, any other as one pair
    // for each cell; the reader tells the two apart by length.
    bool uniform = std::all_of(a.begin(), a.end(), [&](std::uint8_t x) { return x == a[0]; });
    if (uniform) return hex(a[0]);
    std::string out;
    for (std::uint8_t x : a) out += hex(x);
    return out;
}

// --- reading ---

// A text from the file for a message: printable ASCII, at most 40 characters.
std::string shown(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 40)) out += c >= ' ' && c <= '~' ? c : '?';
    return text.size() > 40 ? out + "..." : out;
}

// Thrown by any of the reading helpers and caught in read_state_file_text, which adds the line
// number; so the helpers need not know which line they are working on.
struct Refusal {
    std::string why;
};
[[noreturn]] void refuse_file(const std::string& why) {
    throw Refusal{why};
}

// One line taken apart: the words before the bars and the text between them.
struct Line {
    std::vector<std::string> words;
    // Empty when the line has no bars at all, which differs from a text of no characters, written
    // ||.
    std::optional<std::string> text;
    std::string head;  // the words as written
};

std::string unescaped(std::string_view raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out += raw[i];
            continue;
        }
        // A backslash at the very end has no next character; the '\0' put in its place matches
        // none of the three and is refused like any other unknown escape.
        char next = i + 1 < raw.size() ? raw[++i] : '\0';
        if (next == '\\')
            out += '\\';
        else if (next == 'r')
            out += '\r';
        else if (next == 'n')
            out += '\n';
        else
            refuse_file("a \\ that starts none of \\\\, \\r and \\n");
    }
    if (out.size() > state_text_limit)
        refuse_file("a text of more than " + std::to_string(state_text_limit) + " bytes");
    return out;
}

Line take_apart(std::string_view raw) {
    Line line;
    std::size_t bar = raw.find('|');
    std::string_view head = raw.substr(0, bar);
    if (bar != std::string_view::npos) {
        // The length is asked as well, since a lone bar at the end of a line would otherwise pass
        // as both the opening and the closing one.
        if (raw.size() < bar + 2 || raw.back() != '|')
            refuse_file("a text must stand between two bars, |like this|");
        if (head.empty() || head.back() != ' ') refuse_file("a blank must come before the text");
        head.remove_suffix(1);
        line.text = unescaped(raw.substr(bar + 1, raw.size() - bar - 2));
    }
    line.head = std::string(head);
    // Running while at is still equal to the size lets a trailing blank show up as an empty word:
    // for "tape " the second pass starts at 5, finds no blank and is refused. Leading and doubled
    // blanks and an empty line end the same way, so a Line that is returned has at least one word
    // and none of them is empty.
    for (std::size_t at = 0; at <= head.size();) {
        std::size_t blank = head.find(' ', at);
        if (blank == std::string_view::npos) blank = head.size();
        if (blank == at) refuse_file("\"" + shown(head) + "\" is no item of a state file");
        line.words.emplace_back(head.substr(at, blank - at));
        at = blank + 1;
    }
    return line;
}

int whole_number(const std::string& item, const std::string& text, int low, int high) {
    // Six characters are enough for -32768 and keep std::stol far from overflowing.
    bool sound = !text.empty() && text.size() <= 6;
    // Reading text[0] of an empty string gives the terminating null, so this is allowed even when
    // sound is already false. A "-" with nothing after it fails the next test.
    std::size_t i = text[0] == '-' ? 1 : 0;
    sound = sound && i < text.size();
    for (std::size_t k = i; sound && k < text.size(); ++k) sound = text[k] >= '0' && text[k] <= '9';
    long value = sound ? std::stol(text) : 0;
    if (!sound || value < low || value > high)
        refuse_file("\"" + item + "\": \"" + shown(text) + "\" is no whole number from " +
                    std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int>(value);
}

bool boolean_of(const std::string& item, const std::string& text) {
    if (text != "-1" && text != "0")
        refuse_file("\"" + item + "\": -1 or 0, not \"" + shown(text) + "\"");
    return text == "-1";
}

double timer_of(const std::string& text) {
    std::istringstream in(text);
    // The classic locale makes the point the decimal sign whatever the program's global locale is.
    in.imbue(std::locale::classic());
    double value = 0;
    bool sound = !text.empty() && text.size() <= 400 &&
                 text.find_first_not_of("0123456789.-+eE") == std::string::npos;
    // The characters allowed can still form something like "1-2", of which the stream reads only
    // the 1; asking that nothing is left refuses it.
    sound = sound && (in >> value) && in.peek() == std::char_traits<char>::eof();
    if (!sound || !std::isfinite(value))
        refuse_file("\"run timer\": \"" + shown(text) + "\" is no number of seconds");
    return value;
}

std::uint8_t hex_byte(const std::string& text, std::size_t at) {
    auto digit = [&](char c) {
        // Searches the 16 digits as the writer uses them, so only lower case is taken: "0c" gives
        // 0 << 4 | 12 = 12, and "0C" is refused.
        const char* p = std::char_traits<char>::find(hex_digits, 16, c);
        if (!p) refuse_file("\"" + shown(text) + "\" is no attribute in hexadecimal digits");
        return static_cast<std::uint8_t>(p - hex_digits);
    };
    return static_cast<std::uint8_t>(digit(text[at]) << 4 | digit(text[at + 1]));
}

// Puts one line after another into the SavedMachine it refers to, which must outlive it, and notes
// each item with its line. Items may come in any order; a second one of the same name is refused
// at once, a missing one when the end line calls check_complete. After a refusal the SavedMachine
// is partly filled and is to be dropped.
class Reader {
  public:
    explicit Reader(SavedMachine& s) : s_(s) {}

    void take(const Line& line, int number) {
        const std::vector<std::string>& w = line.words;
        const std::string& head = line.head;
        // The number of words keeps similar names apart: "step 12 |...|" has two and "step pointer
        // 12" three, while "tape line |...|" has two and "tape 3 07 |...|" three. These four kinds
        // must be tried before the table, whose keys are compared whole.
        if (w[0] == "register" && w.size() == 2) return take_register(line, number);
        if (w[0] == "step" && w.size() == 2) return take_step(line, number);
        if (w[0] == "constant" && w.size() == 4 && w[1] == "slot") return take_slot(line, number);
        if (w[0] == "tape" && w.size() == 3) return take_tape_row(line, number);
        // Without bars the last word is the value and all before it the key: "step pointer 12"
        // gives "step pointer" and "12".
        std::string key = line.text ? head : head.substr(0, head.rfind(' '));
        std::string value = line.text ? "" : w.back();
        for (const ScalarItem& item : scalar_items) {
            // The form must fit as well as the name: a whole number written between bars, or a
            // text item without them, matches no row and is refused as no item.
            if (key != item.key || (item.text != nullptr) != line.text.has_value() ||
                (!line.text && w.size() < 2))
                continue;
            once(key, number);
            if (item.text)
                s_.*item.text = *line.text;
            else if (item.integer)
                s_.*item.integer = whole_number(key, value, item.low, item.high);
            else if (item.number)
                s_.*item.number = timer_of(value);
            else
                s_.*item.boolean = boolean_of(key, value);
            if (item.text == &SavedMachine::entry_sign && !s_.entry_sign.empty() &&
                s_.entry_sign != "+" && s_.entry_sign != "-")
                refuse_file("\"entry sign\": \"+\", \"-\" or nothing");
            // restore_machine reads one character of this text for each cell of the timer, so a
            // shorter one would be read past its end.
            if (item.text == &SavedMachine::timer_shown &&
                s_.timer_shown.size() != static_cast<std::size_t>(timer_cells.cells))
                refuse_file("\"timer shown\": " + std::to_string(timer_cells.cells) +
                            " characters, as the timer's cells");
            return;
        }
        refuse_file("\"" + shown(head) + "\" is no item of a state file of this version");
    }

    // Every item that must be there, checked at the end line.
    void check_complete() const {
        // Steps are not among the needed items, since the writer leaves out the empty ones; a file
        // cannot be told incomplete by a step it lacks.
        std::vector<std::string> needed;
        for (int r = 0; r <= register_count; ++r) needed.push_back(register_key(r));
        for (const ScalarItem& item : scalar_items) needed.emplace_back(item.key);
        for (int i = 1; i <= constant_slots; ++i)
            needed.push_back("constant slot " + std::to_string(i));
        for (int row = 1; row <= tape_rows; ++row) needed.push_back("tape " + std::to_string(row));
        for (const std::string& key : needed)
            if (!seen_.count(key)) refuse_file("the item \"" + key + "\" is missing");
    }

  private:
    void once(const std::string& key, int number) {
        // emplace leaves an existing entry alone, so after a repeat at->second is still the line
        // of the first one.
        auto [at, fresh] = seen_.emplace(key, number);
        if (!fresh)
            refuse_file("\"" + shown(key) + "\" stands twice (first at line " +
                        std::to_string(at->second) + ")");
    }

    const std::string& text_of(const Line& line) const {
        if (!line.text) refuse_file("\"" + shown(line.head) + "\" needs a text between bars");
        return *line.text;
    }

    void take_register(const Line& line, int number) {
        for (int r = 0; r <= register_count; ++r) {
            if (line.head != register_key(r)) continue;
            once(line.head, number);
            (r < register_count ? s_.reg[static_cast<std::size_t>(r)] : s_.r_split) = text_of(line);
            return;
        }
        refuse_file("\"" + shown(line.words[1]) + "\" is no register");
    }

    void take_step(const Line& line, int number) {
        // The key noted below is built from the number, not from the word as written, so "step 7"
        // and "step 007" count as the same step.
        int n = whole_number("step", line.words[1], 1, step_count);
        once("step " + std::to_string(n), number);
        s_.steps[static_cast<std::size_t>(n)] = text_of(line);
    }

    void take_slot(const Line& line, int number) {
        int n = whole_number("constant slot", line.words[2], 1, constant_slots);
        once("constant slot " + std::to_string(n), number);
        DigitSlot& slot = s_.digit_slots[static_cast<std::size_t>(n)];
        slot.point = boolean_of("constant slot", line.words[3]);
        slot.digit = text_of(line);
    }

    void take_tape_row(const Line& line, int number) {
        int row = whole_number("tape", line.words[1], 1, tape_rows);
        once("tape " + std::to_string(row), number);
        SavedMachine::TapeRow& t = s_.tape[static_cast<std::size_t>(row - 1)];
        t.text = text_of(line);
        // The width must be exact, because restore_machine takes tape_width characters from each
        // row without asking its length.
        if (t.text.size() != tape_width)
            refuse_file("\"tape " + std::to_string(row) + "\": " + std::to_string(t.text.size()) +
                        " characters, where a tape row has " + std::to_string(tape_width));
        const std::string& a = line.words[2];
        // With only these two lengths allowed, the loop below stays within the text: it reads the
        // one pair again for each cell, or the pair at 2 * col.
        if (a.size() != 2 && a.size() != 2 * tape_width)
            refuse_file("\"tape " + std::to_string(row) +
                        "\": the attribute is 2 hexadecimal digits, or 2 for each cell");
        for (std::size_t col = 0; col < tape_width; ++col)
            t.attributes[col] = hex_byte(a, a.size() == 2 ? 0 : 2 * col);
    }

    SavedMachine& s_;
    std::map<std::string, int> seen_;  // item, line
};

void check_heading(std::string_view first) {
    if (first == state_file_heading) return;
    // Everything up to and including the last blank of the heading; what follows it is the
    // version. A first line that agrees up to there is told as a file of another version, any
    // other as no state file.
    std::string_view prefix = state_file_heading.substr(0, state_file_heading.rfind(' ') + 1);
    if (first.substr(0, prefix.size()) == prefix)
        refuse_file("version " + shown(first.substr(prefix.size())) +
                    " of the state file, where this program reads version " +
                    std::string(state_file_heading.substr(prefix.size())));
    refuse_file("no state file of this calculator: its first line is not \"" +
                std::string(state_file_heading) + "\"");
}

}  // namespace

// Most of the state is copied from the machine's fields, but the error light, the timer's
// characters and the tape are taken from the screen, so m.pf must be set.
SavedMachine saved_machine_of(const Machine& m) {
    SavedMachine s;
    s.reg = m.reg;
    s.r_split = m.r_split;
    for (std::size_t n = 0; n < s.steps.size(); ++n) s.steps[n] = m.steps[n];
    s.step_pointer = m.step_pointer;
    s.character_index = m.character_index;
    s.highest_step = m.highest_step;
    s.long_program = m.long_program;
    s.decimal_setting = m.decimal_setting;
    s.record_switch = m.record_switch;
    s.program_switch = m.program_switch;
    s.keyboard_lock = m.keyboard_lock;
    s.instruction_buffer = m.instruction_buffer;
    s.entry_digits = m.entry_digits;
    s.entry_sign = m.entry_sign;
    s.point_typed = m.point_typed;
    s.new_number = m.new_number;
    s.first_point = m.first_point;
    s.continue_flag = m.continue_flag;
    s.tape_line = m.tape_line;
    s.listing_pointer = m.listing_pointer;
    s.jump_return = m.jump_return;
    s.error_code = m.error_code;
    s.run_timer = m.run_timer;
    s.digit_slots = m.digit_slots;
    const Platform& pf = *m.pf;
    // The light is saved as on only when its first cell has exactly the bright attribute.
    s.error_light = pf.attr_at(error_light_cells.row, error_light_cells.col) == error_light_bright;
    for (int col = timer_cells.col; col <= timer_cells.last_col(); ++col)
        s.timer_shown += static_cast<char>(pf.char_at(timer_cells.row, col));
    for (int row = tape_top_row; row <= tape_bottom_row; ++row) {
        SavedMachine::TapeRow& t = s.tape[static_cast<std::size_t>(row - tape_top_row)];
        t.text.clear();
        for (int i = 0; i < tape_width; ++i) {
            t.text += static_cast<char>(pf.char_at(row, tape_left_col + i));
            t.attributes[static_cast<std::size_t>(i)] = pf.attr_at(row, tape_left_col + i);
        }
    }
    return s;
}

std::string state_file_text(const SavedMachine& s) {
    std::string out = std::string(state_file_heading) + "\r\n";
    auto line = [&out](const std::string& text) { out += text + "\r\n"; };
    for (int r = 0; r < register_count; ++r)
        line(register_key(r) + " " + escaped(s.reg[static_cast<std::size_t>(r)]));
    line(register_key(register_count) + " " + escaped(s.r_split));
    // Empty steps are left out of the file to keep it short, and restore_machine still goes
    // through every step number, so what the machine held there before does not stay.
    for (int n = 1; n <= step_count; ++n)
        if (const std::string& step = s.steps[static_cast<std::size_t>(n)]; !step.empty())
            line("step " + std::to_string(n) + " " + escaped(step));
    for (const ScalarItem& item : scalar_items) {
        if (item.text)
            line(std::string(item.key) + " " + escaped(s.*item.text));
        else if (item.integer)
            line(std::string(item.key) + " " + std::to_string(s.*item.integer));
        else if (item.number)
            line(std::string(item.key) + " " + double_text(s.*item.number));
        else
            line(std::string(item.key) + " " + boolean_text(s.*item.boolean));
    }
    for (int i = 1; i <= constant_slots; ++i) {
        const DigitSlot& slot = s.digit_slots[static_cast<std::size_t>(i)];
        line("constant slot " + std::to_string(i) + " " + boolean_text(slot.point) + " " +
             escaped(slot.digit));
    }
    for (int row = 1; row <= tape_rows; ++row) {
        const SavedMachine::TapeRow& t = s.tape[static_cast<std::size_t>(row - 1)];
        line("tape " + std::to_string(row) + " " + attributes_text(t) + " " + escaped(t.text));
    }
    line("end");
    return out;
}

// Gives a SavedMachine only when the end line is reached with every needed item seen and nothing
// after it; otherwise it gives nothing and fills problem with the line and the reason. On success
// problem is left untouched.
std::optional<SavedMachine> read_state_file_text(std::string_view text, StateFileProblem& problem) {
    std::vector<std::string> lines = split_text_lines(text);
    SavedMachine s;
    Reader reader(s);
    // Declared outside the try so that the handler can report it; it stays 1 for a file that is
    // too large, empty or wrongly headed.
    int number = 1;
    try {
        if (text.size() > state_file_limit)
            refuse_file("more than " + std::to_string(state_file_limit >> 20) + " MiB");
        if (lines.empty()) refuse_file("the file is empty");
        check_heading(lines[0]);
        for (number = 2; number <= static_cast<int>(lines.size()); ++number) {
            std::string_view raw = lines[static_cast<std::size_t>(number - 1)];
            if (raw == "end") {
                reader.check_complete();
                if (number == static_cast<int>(lines.size())) return s;
                // Moves the report from the end line to the extra line after it.
                ++number;
                refuse_file("a line after the end line");
            }
            reader.take(take_apart(raw), number);
        }
        refuse_file("the file ends before its end line: it was cut short");
    } catch (const Refusal& r) {
        problem = {number, r.why};
    }
    return std::nullopt;
}

// Expects a SavedMachine whose tape rows and timer text have their full widths, as the reader and
// saved_machine_of give them. The fields are set first, then what is worked out from them, and the
// screen last.
void restore_machine(Machine& m, const SavedMachine& s) {
    m.reg = s.reg;
    m.r_split = s.r_split;
    // Steps go in through set_step, before highest_step and long_program are assigned, so that the
    // saved values of those two are the ones that stand.
    for (int n = 1; n <= step_count; ++n) set_step(m, n, s.steps[static_cast<std::size_t>(n)]);
    m.step_pointer = s.step_pointer;
    m.character_index = s.character_index;
    m.highest_step = s.highest_step;
    m.long_program = s.long_program;
    m.decimal_setting = s.decimal_setting;
    m.record_switch = s.record_switch;
    m.program_switch = s.program_switch;
    m.keyboard_lock = s.keyboard_lock;
    m.instruction_buffer = s.instruction_buffer;
    m.entry_digits = s.entry_digits;
    m.entry_sign = s.entry_sign;
    m.point_typed = s.point_typed;
    m.new_number = s.new_number;
    m.first_point = s.first_point;
    m.continue_flag = s.continue_flag;
    m.tape_line = s.tape_line;
    m.listing_pointer = s.listing_pointer;
    m.jump_return = s.jump_return;
    m.error_code = s.error_code;
    m.run_timer = s.run_timer;
    m.digit_slots = s.digit_slots;
    // A run is not carried over: SavedMachine is given nothing about one, so the machine is left
    // standing still whatever it was doing.
    m.running = false;
    // These two take the machine as it now is, so they come after the copying.
    recompute_capacity(m);
    derive_switches(m);
    Platform& pf = *m.pf;
    for (int row = tape_top_row; row <= tape_bottom_row; ++row) {
        const SavedMachine::TapeRow& t = s.tape[static_cast<std::size_t>(row - tape_top_row)];
        for (int i = 0; i < tape_width; ++i) {
            int at = Platform::offset(row, tape_left_col + i);
            // Each cell is two bytes of video memory, the character and then its attribute.
            pf.video[static_cast<std::size_t>(at)] =
                static_cast<std::uint8_t>(t.text[static_cast<std::size_t>(i)]);
            pf.video[static_cast<std::size_t>(at) + 1] = t.attributes[static_cast<std::size_t>(i)];
        }
    }
    // Drawn before the timer's characters and the error light are put back, so that the saved ones
    // have the last word on the screen.
    show_status_line(m);
    for (int i = 0; i < timer_cells.cells; ++i)
        pf.video[static_cast<std::size_t>(Platform::offset(timer_cells.row, timer_cells.col + i))] =
            static_cast<std::uint8_t>(s.timer_shown[static_cast<std::size_t>(i)]);
    if (s.error_light) set_error_light(m, true);  // off, it is as the picture shows it
}

}  // namespace lumo
