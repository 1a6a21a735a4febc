/*
 * Turns the documented calculator examples into data that tests can replay and compare. An example
 * comes either from the index text, in Italian or English, or from the README table; both readers
 * go through parse_actions and parse_printed, so their results have one form. Its actions then
 * become a key script for lumokeys, input lines for a translated program, and the list of cards to
 * copy for lumobas. What the programs print is converted from code page 437 to UTF-8 and can be
 * squeezed to the spacing of the documented lines. Programs run in a new temporary folder, and
 * their files are read while that folder object is still alive.
 */
#include "examples_support.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>

#include "platform/cp437.hpp"
#include "translator/text_files.hpp"

namespace lumo::examples {

namespace {

using test::file_bytes;
using test::put_file;
using test::TempFolder;

// Strips spaces only, so tabs stay; a string of nothing but spaces gives an empty one.
std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Splits at any run of white space, so no word is ever empty.
Lines words(const std::string& text) {
    std::istringstream in(text);
    Lines out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool starts_with(const std::string& s, const std::string& head) {
    return s.rfind(head, 0) == 0;
}

// "DECIMALI 0, scheda 901, V 84 S" as actions; "card" is the README's word for "scheda".
Lines parse_actions(std::string text) {
    // Commas only separate for the reader; as spaces they vanish in words(). The example above
    // gives "DECIMALI 0", "scheda 901", "V", "84", "S".
    for (char& c : text)
        if (c == ',') c = ' ';
    const Lines w = words(text);
    Lines actions;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const bool pair = w[i] == "DECIMALI" || w[i] == "scheda" || w[i] == "card";
        // A pair word with nothing after it falls through and is kept alone, which also keeps the
        // index inside the list.
        if (pair && i + 1 < w.size()) {
            actions.push_back((w[i] == "card" ? "scheda" : w[i]) + " " + w[i + 1]);
            ++i;
        } else {
            actions.push_back(w[i]);
        }
    }
    return actions;
}

// "12 B♦  252 A♦  /♦" as the lines "12 B♦", "252 A♦", "/♦".
Lines parse_printed(const std::string& text, std::string& problem) {
    Lines printed;
    std::string line;
    for (const std::string& w : words(text)) {
        line += (line.empty() ? "" : " ") + w;
        // The ♦ takes three bytes in UTF-8, hence the 3. It ends a printed line even when it is
        // attached to a word, as in "B♦".
        if (w.size() >= 3 && w.compare(w.size() - 3, 3, "♦") == 0) {
            printed.push_back(line);
            line.clear();
        }
    }
    // Words left without a closing ♦ are not returned as a line, only reported in problem.
    if (!line.empty()) problem += "the printed lines end without a ♦: " + line + ". ";
    return printed;
}

// The 2 here and default_setting belong together: key_script counts its u and d presses from that
// value, so a change to one needs the same change to the other.
const std::string machine_settings = " 2 \r\nOFF\r\nOFF\r\nUNLOCK\r\n";
constexpr int default_setting = 2;

// The words of the index in its two languages.
struct IndexWords {
    const char* heading;  // the word before a card's number
    // Both patterns capture the steps first and DECIMALI second, so read_entry can treat them
    // alike. For a half card the first number is the last step, not a count: "passi 72-110" gives
    // 110.
    std::regex full_kind, half_kind;
    const char* half;  // how a half card's line begins
    const char *example, *result;
};

const IndexWords& index_words(bool english) {
    // Static, because compiling the patterns is costly; both languages are built on the first call
    // and handed out by reference.
    static const IndexWords italian{"SCHEDA",
                                    std::regex(R"(Scheda intera, (\d+) passi, DECIMALI (\d+)\.)"),
                                    std::regex(R"(Mezza scheda, passi 72-(\d+), DECIMALI (\d+)\.)"),
                                    "Mezza",
                                    "Esempio:",
                                    "Risultato:"};
    static const IndexWords in_english{"CARD",
                                       std::regex(R"(Full card, (\d+) steps, DECIMALI (\d+)\.)"),
                                       std::regex(R"(Half card, steps 72-(\d+), DECIMALI (\d+)\.)"),
                                       "Half",
                                       "Example:",
                                       "Result:"};
    return english ? in_english : italian;
}

// The entry lines of one card of the index, after its heading.
void read_entry(Example& e, const Lines& body, const IndexWords& words) {
    // As strings these give starts_with its argument and size() its length. The parameter words
    // hides the function words() in here.
    const std::string example = words.example, result = words.result;
    std::string printed;
    bool in_result = false;
    for (const std::string& raw : body) {
        const std::string line = trimmed(raw);
        std::smatch m;
        if (std::regex_search(line, m, words.full_kind) ||
            std::regex_search(line, m, words.half_kind)) {
            e.half = starts_with(line, words.half);
            e.steps = std::stoi(m[1]);
            e.setting = std::stoi(m[2]);
        }
        const bool label =
            starts_with(line, example) || starts_with(line, result) || starts_with(line, "Timer:");
        // Only a label changes the state, so unlabelled lines after the result label still count
        // as printed text until the next label.
        if (label) in_result = starts_with(line, result);
        if (starts_with(line, example)) e.actions = parse_actions(line.substr(example.size()));
        if (starts_with(line, "Timer:")) e.timer = trimmed(line.substr(6));
        // On the label's own line only the text after the colon counts. The added space keeps
        // words of neighbouring lines apart.
        if (in_result) printed += " " + (label ? line.substr(line.find(':') + 1) : line);
    }
    e.printed = parse_printed(printed, e.problem);
    // A missing timer is no problem, since not every entry needs one; the other parts are
    // required.
    if (e.steps == 0 || e.setting < 0 || e.actions.empty() || e.printed.empty())
        e.problem += "the entry lacks its kind, steps, DECIMALI, Esempio or Risultato. ";
}

}  // namespace

// Collects the lines under each heading and reads them when the next heading or the end of the
// text closes the entry. Lines before the first heading are dropped.
std::vector<Example> read_index(const std::string& text, bool english) {
    const IndexWords& words = index_words(english);
    // Needs the word at the start of the line, three digits, two spaces and then some text.
    const std::regex heading(std::string("^") + words.heading + R"( (\d{3})  \S)");
    std::vector<Example> examples;
    Lines body;
    auto finish = [&] {
        if (!examples.empty()) read_entry(examples.back(), body, words);
        body.clear();
    };
    for (const std::string& line : split_text_lines(text)) {
        std::smatch m;
        if (std::regex_search(line, m, heading)) {
            finish();
            examples.push_back({});
            examples.back().card = std::stoi(m[1]);
        } else if (!examples.empty()) {
            body.push_back(line);
        }
    }
    // No heading follows the last card, so its lines would go unread without this call.
    finish();
    return examples;
}

std::vector<Example> read_readme_table(const std::string& readme) {
    static const std::regex full_kind(R"(^full, (\d+) steps$)");
    static const std::regex half_kind(R"(^half, steps 72-(\d+)$)");
    std::vector<Example> examples;
    bool in_section = false;
    for (const std::string& line : split_text_lines(readme)) {
        // Any other "## " heading ends the section, so tables elsewhere in the README are ignored.
        if (starts_with(line, "## ")) in_section = line == "## Example programs on cards";
        if (!in_section || !starts_with(line, "| ")) continue;
        Lines cells;
        // Dropping the first bar avoids an empty first cell, and the closing bar adds none, so a
        // row of seven columns gives exactly seven cells.
        std::istringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) cells.push_back(trimmed(cell));
        // Also passes over the header and ruling rows, whose first cell is not a three-digit
        // number.
        if (cells.size() != 7 || !std::regex_match(cells[0], std::regex(R"(\d{3})"))) continue;
        Example e;
        e.card = std::stoi(cells[0]);
        std::smatch m;
        if (std::regex_match(cells[2], m, full_kind) || std::regex_match(cells[2], m, half_kind)) {
            e.half = starts_with(cells[2], "half");
            e.steps = std::stoi(m[1]);
        } else {
            e.problem +=
                "kind and steps '" + cells[2] + "' are not 'full, N steps' or 'half, steps 72-N'. ";
        }
        // Anything but a whole number becomes -1, which no valid setting can be.
        e.setting = std::regex_match(cells[3], std::regex(R"(\d+)")) ? std::stoi(cells[3]) : -1;
        static const std::regex timer(R"(the timer shows .*\((\d+\.\d{3}) after this example\))");
        if (std::regex_search(cells[4], m, timer)) e.timer = m[1];
        e.actions = parse_actions(cells[5]);
        e.printed = parse_printed(cells[6], e.problem);
        examples.push_back(e);
    }
    return examples;
}

// Takes the first text block after the heading, without its fences. With no such heading the tape
// stays empty.
WorkedExample read_worked_example(const std::string& readme) {
    static const std::regex heading(R"(^### Worked example: card (\d{3}))");
    WorkedExample w;
    bool in_tape = false, after_heading = false;
    for (const std::string& line : split_text_lines(readme)) {
        std::smatch m;
        if (std::regex_search(line, m, heading)) {
            w.card = std::stoi(m[1]);
            after_heading = true;
        } else if (after_heading && !in_tape && line == "```text") {
            in_tape = true;
        } else if (in_tape && line == "```") {
            break;
        } else if (in_tape) {
            w.tape.push_back(line);
        }
    }
    return w;
}

// The result is UTF-8 with plain newlines, the form read_index needs to find the ♦.
std::string index_text(const std::string& name) {
    // Line by line: cp437_to_utf8 would show CR and LF as the glyphs of their bytes.
    std::string text;
    for (const std::string& line : split_text_lines(file_bytes(schede_dir() / name)))
        text += cp437_to_utf8(line) + "\n";
    return text;
}

std::string readme_text() {
    return file_bytes(fs::path(LUMO_SOURCE_DIR) / "README.md");
}

// Example: with the setting at 2, "DECIMALI 0", "scheda 901", "V", "84", "S" become "dd ;{pc
// 901}{enter} V 84 S ".
std::string key_script(const Example& e) {
    std::string script;
    int setting = default_setting;
    for (const std::string& a : e.actions) {
        if (starts_with(a, "DECIMALI ")) {
            const int wanted = std::stoi(a.substr(9));
            script += std::string(static_cast<std::size_t>(std::abs(wanted - setting)),
                                  wanted < setting ? 'd' : 'u');
            // The next DECIMALI counts from here: 2 to 0 and then to 3 gives "dd" and "uuu".
            setting = wanted;
        } else if (starts_with(a, "scheda ")) {
            script += ";{pc " + a.substr(7) + "}{enter}";
        } else if (a == "PRG") {
            script += "p";
        } else if (a[0] == '-') {
            script += a.substr(1) + "N";  // the digits, then the sign key +/-
        } else {
            script += a;
        }
        script += " ";
    }
    return script;
}

// One input line for each S, holding the latest number before it: "V 84 S" gives "84". An S with
// no new number gives an empty line, and keys in between leave a pending number alone.
std::string stop_inputs(const Example& e) {
    std::string inputs, number;
    for (const std::string& a : e.actions) {
        if (a == "S") {
            inputs += number + "\n";
            number.clear();
        } else if (std::regex_match(a, std::regex(R"(-?[0-9.]+)"))) {
            number = a;
        }
    }
    return inputs;
}

// Keeps the order of reading, which translated_program relies on to take the first card as the
// full one.
std::vector<int> cards_read(const Example& e) {
    std::vector<int> cards;
    for (const std::string& a : e.actions)
        if (starts_with(a, "scheda ")) cards.push_back(std::stoi(a.substr(7)));
    return cards;
}

MachineRun run_calculator(const std::string& script, int card_written) {
    TempFolder machine("lumo_examples");
    lumo::testing::make_machine_folder(machine.path());
    // Written after the folder is set up, so that these settings are the ones the program starts
    // with.
    put_file(machine.path() / "lumo.inf", machine_settings);
    const auto run = test::run_program({test::lumokeys}, machine.path(), script, 120);
    test::expect_no_faults(run.out);
    const Lines out = split_text_lines(run.out);
    // The second member is the last line of output, or empty if there was none. The files are read
    // here because the folder object ends with this function.
    return {run.status, out.empty() ? "" : out.back(), file_bytes(machine.path() / "lumo.prn"),
            run.err, file_bytes(machine.path() / "schede" / card_file(card_written))};
}

Lines tape_lines(const std::string& print_file) {
    Lines lines;
    for (const std::string& line : split_text_lines(print_file)) {
        std::string utf8 = cp437_to_utf8(line);
        // On a blank line find_last_not_of gives npos, and adding 1 wraps to 0, so the whole line
        // is cleared; the empty line itself is kept.
        utf8.erase(utf8.find_last_not_of(' ') + 1);
        lines.push_back(utf8);
    }
    return lines;
}

Lines printed_lines(const std::string& print_file) {
    Lines lines;
    // Tests the raw byte 4, which code page 437 shows as ♦, before converting; the spacing of the
    // line is kept.
    for (const std::string& line : split_text_lines(print_file))
        if (line.find('\x04') != std::string::npos) lines.push_back(cp437_to_utf8(line));
    return lines;
}

// Single spaces between words match what parse_printed builds, so "  12   B♦" compares equal to
// "12 B♦".
Lines diamond_lines(const std::string& print_file) {
    Lines lines;
    for (const std::string& line : printed_lines(print_file)) {
        std::string squeezed;
        for (const std::string& w : words(line)) squeezed += (squeezed.empty() ? "" : " ") + w;
        lines.push_back(squeezed);
    }
    return lines;
}

Lines basic_printed_lines(std::string out) {
    // Each prompt is removed wherever it stands, or it would remain in front of the printed text.
    // Every pass shortens the string, so the loop ends.
    for (std::size_t at; (at = out.find("M? ")) != std::string::npos;) out.erase(at, 3);
    return printed_lines(out);
}

std::string shown_timer(const std::string& state) {
    static const std::regex timer(R"(Timer +([0-9]+\.[0-9]{3}))");
    std::smatch m;
    return std::regex_search(state, m, timer) ? m[1].str() : "";
}

// Reads the array by hand: ["V","84"] gives V and 84. It expects no spaces between the elements,
// and a state without steps gives an empty list.
Lines state_steps(const std::string& state) {
    Lines steps;
    std::size_t at = state.find("\"steps\":[");
    if (at == std::string::npos) return steps;
    // The length of the text just found, so that at stands on the first quote or the closing
    // bracket.
    at += 9;
    while (at < state.size() && state[at] == '"') {
        std::string step;
        for (++at; at < state.size() && state[at] != '"'; ++at) {
            if (state[at] == '\\') ++at;  // steps hold no other escapes than \" and \\ .
            step += state[at];
        }
        steps.push_back(step);
        at += 1;
        if (at < state.size() && state[at] == ',') ++at;
    }
    return steps;
}

std::string card_file(int card) {
    char name[16];
    // Pads to three digits: 7 gives "lumocard.007".
    std::snprintf(name, sizeof name, "lumocard.%03d", card);
    return name;
}

Lines card_lines(int card) {
    return split_text_lines(file_bytes(schede_dir() / card_file(card)));
}

std::string translated_program(const Example& e) {
    TempFolder work("lumo_examples_bas");
    for (const char* f : {"lumo.tbl", "lumolib.001", "lumolib.002"})
        fs::copy_file(machine_dir() / f, work.path() / f);
    const std::vector<int> cards = cards_read(e);
    // Only cards named in the actions are copied, so the example's own card must be among them.
    // Each may appear once, as copy_file throws when the target exists.
    for (int card : cards)
        fs::copy_file(schede_dir() / card_file(card), work.path() / card_file(card));
    // The card as the machine holds it once read, at the example's setting: a half card after
    // the full card read before it.
    std::vector<std::string> argv = {test::lumobas, "--decimals", std::to_string(e.setting)};
    // ADD_FAILURE records the failure but does not leave the function, hence the separate return
    // before cards[0] is used.
    if (e.half && cards.size() != 2) ADD_FAILURE() << e.name() << " reads no full card before";
    if (e.half && cards.size() != 2) return "";
    if (e.half) argv.insert(argv.end(), {"--after", card_file(cards[0])});
    argv.insert(argv.end(), {card_file(e.card), "P.BAS"});
    const int steps = e.half ? 120 : e.steps;  // after a half card: steps 1 to 120
    const auto run = test::run_program(argv, work.path(), "");
    EXPECT_EQ(run.status, 0) << run.err;
    // The whole error output must match, so any extra warning from the translator fails the test
    // too.
    EXPECT_EQ(run.err, "Numero passi :  " + std::to_string(steps) + " \nlumobas: P.BAS written\n");
    return file_bytes(work.path() / "P.BAS");
}

}  // namespace lumo::examples
