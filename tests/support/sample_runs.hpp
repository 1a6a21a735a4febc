// Running one program both ways: translated by lumobas and run in bwbasic, and recorded and
// run in the calculator (lumokeys).
//
// bwbasic hands any line it does not know to /bin/sh and first runs a profile.bas of its
// folder, so it runs only in an empty temporary folder, with no PATH, input from a file and a
// timeout; a run counts only with nothing on standard error and no error or prompt of its own.
#pragma once

#include <string>
#include <vector>

#include "tests/support/run_program.hpp"

namespace lumo::test {

using Lines = std::vector<std::string>;

inline const std::string lumobas = std::string(LUMO_BIN_DIR) + "/lumobas";
inline const std::string lumokeys = std::string(LUMO_BIN_DIR) + "/lumokeys";
inline const std::string bwbasic = "/usr/bin/bwbasic";

// The program lumobas writes for the listing (steps in UTF-8) at the decimal setting
// (--decimals), with the highest step (the number of steps, as the calculator records them)
// put on the head's line for it; "" (and a test failure) when that goes wrong.
std::string translate(const Lines& steps, int setting);

// The program as QuickBASIC reads it: a number of at most 7 digits written in the program is
// a single-precision constant, so a constant line ":M# = 21.4" gives M 21.3999996185...
std::string with_single_precision_constants(const std::string& program);

// bwbasic's standard output for the program with the numbers on standard input; a run that
// was not clean is a test failure.
std::string run_in_bwbasic(const std::string& program, const std::string& numbers);

// The lines with the print symbol, stop prompts taken out, glyphs in UTF-8, every blank kept.
Lines basic_prints(std::string out);

// The last line of the program's output when it stopped at a refused instruction
// ("Errore 3"), or "".
std::string basic_error(const std::string& out);

struct CalculatorRun {
    std::string state;       // the final state line (JSON)
    std::string print_file;  // lumo.prn
};

// lumokeys in a fresh copy of the machine folder with the decimal setting.
CalculatorRun run_in_calculator(const std::string& script, int setting);

// The calculator's print lines of the run, whole (28 characters) with their glyphs in UTF-8:
// those after the line of the starting jump "V".
Lines calculator_prints(const std::string& print_file);

// A printed line as the tape holds it: the text filled with blanks to the 28 characters of
// a tape line (UTF-8 in and out), for expected lines written without their trailing blanks.
std::string tape_width_line(const std::string& utf8);

// The lumokeys script that records the steps, starts the program with "V" and keys each
// number at a stop ("-" in front for a negative one; "" resumes without a number).
std::string key_script(const Lines& steps, const Lines& numbers);

// The "steps" of the state line, empty steps left out.
Lines recorded_steps(const std::string& json);

// A number field of the state line ("error_code" and the like).
std::string state_field(const std::string& json, const std::string& name);

// Fails the test when the calculator's fault recovery caught any fault in the run: the state
// lines say how many and why. A program that runs as the documents tell meets none.
void expect_no_faults(const std::string& state_lines);

}  // namespace lumo::test
