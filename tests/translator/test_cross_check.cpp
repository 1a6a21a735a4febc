// The cross-check: each sample program, translated by lumobas and run in bwbasic, prints what
// the calculator (lumokeys) prints when the same program is recorded and run with the same
// keyed numbers; both agree with the sample's expected lines.
//
// bwbasic hands any line it does not know to /bin/sh and first runs a profile.bas of its
// folder, so it runs only in an empty temporary folder, with no PATH, input from a file and a
// timeout; a run counts only with nothing on standard error and no error or prompt of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/cp437.hpp"
#include "test_support.hpp"
#include "translator/text_files.hpp"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;
using test::write_bytes;
using Lines = std::vector<std::string>;

const fs::path samples_dir = fs::path(LUMO_SOURCE_DIR) / "tests/translator/samples";
const fs::path data_dir = fs::path(LUMO_SOURCE_DIR) / "data";
const std::string lumobas = std::string(LUMO_BIN_DIR) + "/lumobas";
const std::string lumokeys = std::string(LUMO_BIN_DIR) + "/lumokeys";
const std::string bwbasic = "/usr/bin/bwbasic";

struct Sample {
    std::string name;
    Lines steps;  // UTF-8
    std::string keys, numbers;
    int setting = 2;
    Lines expected;  // printed lines, UTF-8, blanks squeezed
};

Lines file_lines(const fs::path& file) {
    Lines lines = split_text_lines(read_bytes(file));
    std::erase(lines, "");
    return lines;
}

Sample load_sample(const std::string& name) {
    Sample s;
    s.name = name;
    s.steps = file_lines(samples_dir / (name + ".lst"));
    s.keys = read_bytes(samples_dir / (name + ".keys"));
    s.numbers = read_bytes(samples_dir / (name + ".in"));
    Lines out = file_lines(samples_dir / (name + ".out"));
    if (out.empty() || out[0].rfind("decimali ", 0) != 0) {
        ADD_FAILURE() << name << ".out does not begin with the decimal setting";
        return s;
    }
    s.setting = std::stoi(out[0].substr(9));
    s.expected.assign(out.begin() + 1, out.end());
    return s;
}

std::vector<std::string> sample_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(samples_dir))
        if (entry.path().extension() == ".lst") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A printed line as compared: blanks squeezed, the glyphs in UTF-8.
std::string squeeze(const std::string& cp437) {
    std::istringstream words(cp437);
    std::string word, line;
    while (words >> word) line += (line.empty() ? "" : " ") + word;
    return cp437_to_utf8(line);
}

bool has_diamond(const std::string& line) {
    return line.find('\x04') != std::string::npos;
}

// The lines the translated program printed; its stop prompts are taken out.
Lines basic_prints(std::string out) {
    for (std::size_t at; (at = out.find("M? ")) != std::string::npos;) out.erase(at, 3);
    Lines prints;
    for (const std::string& line : split_text_lines(out))
        if (has_diamond(line)) prints.push_back(squeeze(line));
    return prints;
}

// The calculator's print lines of the run: those after the line of the starting jump "V".
Lines calculator_prints(const std::string& print_file) {
    const Lines lines = split_text_lines(print_file);
    std::size_t start = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (squeeze(lines[i]) == "V") start = i + 1;
    Lines prints;
    for (std::size_t i = start; i < lines.size(); ++i)
        if (has_diamond(lines[i])) prints.push_back(squeeze(lines[i]));
    return prints;
}

// The "steps" of lumokeys' state line, empty steps left out.
Lines recorded_steps(const std::string& json) {
    Lines steps;
    std::size_t at = json.find("\"steps\":[");
    if (at == std::string::npos) return steps;
    at += 9;
    while (at < json.size() && json[at] == '"') {
        std::size_t end = json.find('"', at + 1);
        if (end == std::string::npos) break;
        if (end > at + 1) steps.push_back(json.substr(at + 1, end - at - 1));
        at = end + 1;
        if (at < json.size() && json[at] == ',') ++at;
    }
    return steps;
}

class CrossCheck : public ::testing::TestWithParam<std::string> {};

// Runs a program in bwbasic in an empty folder; what it printed, once the run was clean.
Lines run_in_bwbasic(const std::string& program, const std::string& numbers) {
    test::TempDir empty;
    write_bytes(empty.path() / "P.BAS", program);
    const auto run = test::run_program({"/usr/bin/env", "PATH=/nonexistent", bwbasic, "P.BAS"},
                                       empty.path(), numbers, 30);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.find("ERROR:"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("bwBASIC:"), std::string::npos) << run.out;
    return basic_prints(run.out);
}

// The program as QuickBASIC reads it: a number of at most 7 digits written in the program is
// a single-precision constant, so a constant line ":M# = 21.4" gives M 21.3999996185...
std::string with_single_precision_constants(const std::string& program) {
    Lines lines = split_text_lines(program);
    std::string changed;
    for (std::string& line : lines) {
        if (line.rfind(":M# =", 0) == 0) {
            char single[64];
            std::snprintf(single, sizeof single, " %.17g",
                          static_cast<double>(std::strtof(line.c_str() + 5, nullptr)));
            line = ":M# =" + std::string(single);
        }
        changed += line + "\r\n";
    }
    return changed;
}

// lumobas translates the listing; bwbasic runs the program with the sample's numbers.
TEST_P(CrossCheck, TranslatedProgramPrintsTheExpectedLines) {
    if (!fs::exists(lumobas)) GTEST_SKIP() << lumobas << " is not built";
    ASSERT_TRUE(fs::exists(bwbasic)) << "bwbasic is missing: tools/check_prereqs.sh test";
    const Sample s = load_sample(GetParam());

    test::TempDir work;
    for (const char* f : {"lumo.tbl", "lumolib.001", "lumolib.002"})
        fs::copy_file(data_dir / f, work.path() / f);
    std::string listing;
    for (const std::string& step : s.steps) listing += utf8_to_cp437(step) + "\r\n";
    write_bytes(work.path() / "P.LST", listing);
    const auto translated = test::run_program({lumobas}, work.path(), "P.LST\n");
    ASSERT_EQ(translated.status, 0);
    ASSERT_EQ(translated.out.find("Trovati"), std::string::npos) << translated.out;

    // The decimal setting is the line of the head that the user changes.
    std::string program = read_bytes(work.path() / "P.BAS");
    const std::string setting_line = "\r\nND# = 2\r\n";
    const std::size_t at = program.find(setting_line);
    ASSERT_NE(at, std::string::npos);
    program.replace(at, setting_line.size(), "\r\nND# = " + std::to_string(s.setting) + "\r\n");

    EXPECT_EQ(run_in_bwbasic(program, s.numbers), s.expected);
    if (program.find("\r\n:M# =") != std::string::npos) {
        EXPECT_EQ(run_in_bwbasic(with_single_precision_constants(program), s.numbers), s.expected)
            << "with the constants in single precision";
    }
}

// lumokeys records the program from the sample's script, runs it and keys the numbers.
TEST_P(CrossCheck, CalculatorPrintsTheExpectedLines) {
    if (!fs::exists(lumokeys)) GTEST_SKIP() << lumokeys << " is not built";
    const Sample s = load_sample(GetParam());

    test::TempDir machine;
    fs::copy(LUMO_MACHINE_DIR, machine.path(), fs::copy_options::recursive);
    for (const char* f : {"lumo.prn", "lumodbg.prn"}) fs::remove(machine.path() / f);
    write_bytes(machine.path() / "lumo.inf",
                " " + std::to_string(s.setting) + " \r\nOFF\r\nOFF\r\nUNLOCK\r\n");
    const auto run = test::run_program({lumokeys}, machine.path(), s.keys);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(recorded_steps(run.out), s.steps) << "the script records another program";
    EXPECT_EQ(calculator_prints(read_bytes(machine.path() / "lumo.prn")), s.expected);
}

INSTANTIATE_TEST_SUITE_P(Samples, CrossCheck, ::testing::ValuesIn(sample_names()),
                         [](const auto& param_info) { return param_info.param; });

}  // namespace
}  // namespace lumo
