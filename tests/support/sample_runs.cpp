/*
 * Takes a step listing down two routes whose print lines can then be compared: translate and
 * run_in_bwbasic on one side, key_script and run_in_calculator on the other. Lines are picked by
 * their CP437 bytes and only then turned into UTF-8. Failed checks are recorded as test
 * expectations that do not stop the caller, so a value comes back even from a bad run. The state
 * lines are searched as plain text, without a JSON parser.
 */
#include "tests/support/sample_runs.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/cp437.hpp"
#include "tests/support/machine_template.hpp"
#include "translator/text_files.hpp"

namespace lumo::test {

namespace {

const fs::path data_dir = fs::path(LUMO_SOURCE_DIR) / "data";

// The tape line of the click on "V" that starts the program: the V alone among blanks.
bool is_starting_jump(const std::string& line) {
    const std::size_t v = line.find_first_not_of(' ');
    // The first and last non-blank being the same position proves the V stands alone; a blank line
    // is refused before line[v] is read.
    return v != std::string::npos && line[v] == 'V' && line.find_last_not_of(' ') == v;
}

bool has_diamond(const std::string& line) {
    return line.find('\x04') != std::string::npos;
}

}  // namespace

std::string translate(const Lines& steps, int setting) {
    TempFolder work;
    for (const char* f : {"lumo.tbl", "lumolib.001", "lumolib.002"})
        fs::copy_file(data_dir / f, work.path() / f);
    std::string listing;
    for (const std::string& step : steps) listing += utf8_to_cp437(step) + "\r\n";
    put_file(work.path() / "P.LST", listing);
    const auto translated =
        run_program({lumobas, "--decimals", std::to_string(setting), "P.LST"}, work.path(), "");
    EXPECT_EQ(translated.status, 0) << translated.err;
    // This word among the errors fails the test even when the exit status is 0.
    EXPECT_EQ(translated.err.find("Trovati"), std::string::npos) << translated.err;

    // The highest step is the line of the head that the user sets as the machine stands.
    std::string program = file_bytes(work.path() / "P.BAS");
    EXPECT_NE(program.find("\r\nND# = " + std::to_string(setting) + "\r\n"), std::string::npos);
    // The line ends on both sides make the match a whole line; with 12 steps it becomes LP# = 12.
    const std::string highest_line = "\r\nLP# = 0\r\n";
    const std::size_t lp = program.find(highest_line);
    EXPECT_NE(lp, std::string::npos) << "no highest step line in the program";
    // The expectation above does not return, and replace at npos would throw.
    if (lp == std::string::npos) return "";
    program.replace(lp, highest_line.size(), "\r\nLP# = " + std::to_string(steps.size()) + "\r\n");
    return program;
}

std::string with_single_precision_constants(const std::string& program) {
    std::string changed;
    for (std::string line : split_text_lines(program)) {
        if (line.rfind(":M# =", 0) == 0) {
            char single[64];
            // 17 digits carry the rounded value over exactly: 21.4 becomes 21.399999618530273. The
            // 5 skipped characters are the prefix ":M# =".
            std::snprintf(single, sizeof single, " %.17g",
                          static_cast<double>(std::strtof(line.c_str() + 5, nullptr)));
            line = ":M# =" + std::string(single);
        }
        changed += line + "\r\n";
    }
    return changed;
}

std::string run_in_bwbasic(const std::string& program, const std::string& numbers) {
    TempFolder empty;
    put_file(empty.path() / "P.BAS", program);
    const auto run = run_program({"/usr/bin/env", "PATH=/nonexistent", bwbasic, "P.BAS"},
                                 empty.path(), numbers, 30);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.find("ERROR:"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("bwBASIC:"), std::string::npos) << run.out;
    return run.out;
}

Lines basic_prints(std::string out) {
    // Input comes from a file and is not echoed, so a prompt can stand on the same line as the
    // print that follows it.
    for (std::size_t at; (at = out.find("M? ")) != std::string::npos;) out.erase(at, 3);
    Lines prints;
    for (const std::string& line : split_text_lines(out))
        if (has_diamond(line)) prints.push_back(cp437_to_utf8(line));
    return prints;
}

std::string basic_error(const std::string& out) {
    Lines lines = split_text_lines(out);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.empty()) return "";
    std::string last = lines.back();
    // Prompts go first, or "M? Errore 3" would not begin with the word looked for.
    for (std::size_t at; (at = last.find("M? ")) != std::string::npos;) last.erase(at, 3);
    return last.rfind("Errore", 0) == 0 ? last : "";
}

CalculatorRun run_in_calculator(const std::string& script, int setting) {
    TempFolder machine;
    lumo::testing::make_machine_folder(machine.path());
    // Written after the folder is made, since the template copy would overwrite it with the
    // default settings.
    put_file(machine.path() / "lumo.inf",
             " " + std::to_string(setting) + " \r\nOFF\r\nOFF\r\nUNLOCK\r\n");
    const auto run = run_program({lumokeys}, machine.path(), script);
    EXPECT_EQ(run.status, 0) << run.err;
    expect_no_faults(run.out);
    // The print file is read here, before the temporary folder is removed on return.
    return {run.out, file_bytes(machine.path() / "lumo.prn")};
}

Lines calculator_prints(const std::string& print_file) {
    const Lines lines = split_text_lines(print_file);
    std::size_t start = 0;
    // The last starting jump wins, so prints from earlier runs are dropped; without one, start
    // stays 0 and the whole file counts.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (is_starting_jump(lines[i])) start = i + 1;
    Lines prints;
    for (std::size_t i = start; i < lines.size(); ++i)
        if (has_diamond(lines[i])) prints.push_back(cp437_to_utf8(lines[i]));
    return prints;
}

std::string tape_width_line(const std::string& utf8) {
    std::string line = utf8_to_cp437(utf8);
    // Padded as CP437, where a character is one byte; in UTF-8 a glyph takes several and the line
    // would come out short. Longer lines are kept whole.
    if (line.size() < 28) line.resize(28, ' ');
    return cp437_to_utf8(line);
}

std::string key_script(const Lines& steps, const Lines& numbers) {
    std::string script = "r";
    for (const std::string& step : steps) script += " " + step;
    script += " r {limit 100000} V";
    for (const std::string& n : numbers) {
        // The sign is keyed after the digits: steps A and B with numbers "-5" and "" give "r A B r
        // {limit 100000} V 5N S S".
        if (!n.empty()) script += " " + (n[0] == '-' ? n.substr(1) + "N" : n);
        script += " S";
    }
    return script + "\n";
}

Lines recorded_steps(const std::string& json) {
    Lines steps;
    std::size_t at = json.find("\"steps\":[");
    if (at == std::string::npos) return steps;
    // 9 is the length of the text just found, so at now stands on the first quote, or on the
    // closing bracket of an empty list.
    at += 9;
    while (at < json.size() && json[at] == '"') {
        std::size_t end = json.find('"', at + 1);
        if (end == std::string::npos) break;
        // Two quotes side by side are an empty step: "A","","B" gives A and B.
        if (end > at + 1) steps.push_back(json.substr(at + 1, end - at - 1));
        at = end + 1;
        if (at < json.size() && json[at] == ',') ++at;
    }
    return steps;
}

std::string state_field(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    std::size_t at = json.find(key);
    if (at == std::string::npos) return "";
    at += key.size();
    std::size_t end = json.find_first_of(",}", at);
    // With no comma or brace after the value, end is npos and the rest of the text is returned.
    return json.substr(at, end - at);
}

void expect_no_faults(const std::string& state_lines) {
    for (const std::string& line : split_text_lines(state_lines)) {
        std::size_t reasons = line.find("\"fault_reasons\":");
        // A line without the field yields "", which is not "0", so it fails as well.
        EXPECT_EQ(state_field(line, "faults"), "0")
            << (reasons == std::string::npos ? line : line.substr(reasons));
    }
}

}  // namespace lumo::test
