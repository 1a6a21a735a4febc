// Running one program both ways: translated by lumobas and run in bwbasic, and recorded and
// run in the calculator (lumokeys).
//
// bwbasic hands any line it does not know to /bin/sh and first runs a profile.bas of its
// folder, so it runs only in an empty temporary folder, with no PATH, input from a file and a
// timeout; a run counts only with nothing on standard error and no error or prompt of its own.
#pragma once

#include <string>
#include <vector>

#include "test_support.hpp"

namespace lumo::test {

using Lines = std::vector<std::string>;

inline const std::string lumobas = std::string(LUMO_BIN_DIR) + "/lumobas";
inline const std::string lumokeys = std::string(LUMO_BIN_DIR) + "/lumokeys";
inline const std::string bwbasic = "/usr/bin/bwbasic";

// The program lumobas writes for the listing (steps in UTF-8), with the decimal setting put
// on the head's line for it; "" (and a test failure) when that goes wrong.
std::string translate(const Lines& steps, int setting);

// The program as QuickBASIC reads it: a number of at most 7 digits written in the program is
// a single-precision constant, so a constant line ":M# = 21.4" gives M 21.3999996185...
std::string with_single_precision_constants(const std::string& program);

// bwbasic's standard output for the program with the numbers on standard input; a run that
// was not clean is a test failure.
std::string run_in_bwbasic(const std::string& program, const std::string& numbers);

// The lines with the print symbol, stop prompts taken out, blanks squeezed, glyphs in UTF-8.
Lines basic_prints(std::string out);

struct CalculatorRun {
    std::string state;       // the final state line (JSON)
    std::string print_file;  // lumo.prn
};

// lumokeys in a fresh copy of the machine folder with the decimal setting.
CalculatorRun run_in_calculator(const std::string& script, int setting);

// The calculator's print lines of the run: those after the line of the starting jump "V".
Lines calculator_prints(const std::string& print_file);

// The "steps" of the state line, empty steps left out.
Lines recorded_steps(const std::string& json);

// A number field of the state line ("error_code" and the like).
std::string state_field(const std::string& json, const std::string& name);

}  // namespace lumo::test
