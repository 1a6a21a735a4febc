// The example cards as their documents describe them: the entries of schede/index and the
// rows of the README's table, read into one form, and the ways of running an example: keyed
// into lumokeys as a user clicks it, and translated by lumobas and run in bwbasic.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/machine_template.hpp"
#include "tests/support/sample_runs.hpp"

namespace lumo::examples {

namespace fs = std::filesystem;
using test::Lines;

// The machine folder as it ships (made once from the template, so nothing a run left in the
// build tree's folder counts), and its schede/.
inline const fs::path& machine_dir() {
    return lumo::testing::template_machine_folder();
}
inline fs::path schede_dir() {
    return machine_dir() / "schede";
}

// One example card as a document tells it.
struct Example {
    int card = 0;
    bool half = false;
    int steps = 0;        // a full card's steps; a half card's last step (72 to it)
    int setting = -1;     // DECIMALI
    Lines actions;        // what the user does, in order: "DECIMALI 0", "scheda 901", "PRG",
                          // "V", "84", "S" ("card 901" in the README reads as "scheda 901")
    Lines printed;        // the lines printed with ♦: "12 B♦"
    std::string timer;    // the timer shown at the end, "" when the entry gives none
    std::string problem;  // what the document lacks or gets wrong for this card, if anything
    std::string name() const { return "card" + std::to_string(card); }
};
inline void PrintTo(const Example& e, std::ostream* os) {
    *os << e.name();
}

// The entries of the card index (UTF-8 text), in Italian or in English (schede/index.en);
// what an entry lacks goes to its `problem`.
std::vector<Example> read_index(const std::string& text, bool english = false);
// The rows of the README's table of examples.
std::vector<Example> read_readme_table(const std::string& readme);
// The worked example of the README: its card and the tape it shows (lines, UTF-8).
struct WorkedExample {
    int card = 0;
    Lines tape;
};
WorkedExample read_worked_example(const std::string& readme);

// schede/index (or another text file of schede/) as UTF-8, and the README.
std::string index_text(const std::string& name = "index");
std::string readme_text();

// The lumokeys script of the actions, the machine starting at the default setting 2.
std::string key_script(const Example& e);
// The numbers keyed before each click on S, one a line (an empty line for none), as the
// translated program reads them at its stops.
std::string stop_inputs(const Example& e);
// The cards the actions read, in order.
std::vector<int> cards_read(const Example& e);

// A run of the calculator in a fresh machine folder made from the template, at the default
// settings.
struct MachineRun {
    int status = -1;
    std::string state;       // the last JSON state line
    std::string print_file;  // lumo.prn
    std::string err;
    std::string card;  // the card `card_written` of the run's schede/ at its end
};
MachineRun run_calculator(const std::string& script, int card_written = 0);

// Lines of a tape in UTF-8 with trailing blanks removed; and those printed with ♦, blanks
// squeezed, as the documents write them.
Lines tape_lines(const std::string& print_file);
Lines diamond_lines(const std::string& print_file);
// The lines printed with ♦ whole, 28 characters in UTF-8: from a tape, and from the output
// of a translated program (its stop prompts taken out).
Lines printed_lines(const std::string& print_file);
Lines basic_printed_lines(std::string out);
// The timer as the screen of the state shows it ("1234.500"), "" when not found.
std::string shown_timer(const std::string& state);
// The 120 steps of the state, UTF-8, empty ones included.
Lines state_steps(const std::string& state);

// The name of a card file, "lumocard.901", and the lines of one in schede/ (code page 437).
std::string card_file(int card);
Lines card_lines(int card);

// The BASIC program lumobas writes for the program memory the example's cards leave, at the
// example's decimal setting (--decimals): a full card translated as it is, a half card after
// the full card read before it (--after). "" (and a test failure) when that goes wrong.
std::string translated_program(const Example& e);

}  // namespace lumo::examples
