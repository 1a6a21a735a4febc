// The translation table and the libraries as shipped in data/: a line for every step of the
// notation, jumps going to the labels of their reference points, and every routine that a
// line calls present in the tail library.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "tests/support/run_program.hpp"
#include "translator/table.hpp"
#include "translator/text_files.hpp"

namespace lumo {
namespace {

const std::string data_dir = std::string(LUMO_SOURCE_DIR) + "/data/";

std::vector<std::string> data_lines(const std::string& name) {
    auto lines = read_text_lines(data_dir + name);
    if (!lines) ADD_FAILURE() << "cannot read " << name;
    return lines.value_or(std::vector<std::string>{});
}

const std::string ops = "+-x\xF6\xFB\x19\x18\x17*\x04";  // + - x ÷ √ ↓ ↑ ↨ * ♦

// Every step text of the notation, built from its forms.
std::vector<std::string> all_steps() {
    std::vector<std::string> steps;
    for (char op : std::string("+-x\xF6\xFB\x19\x18*")) steps.push_back(std::string(1, op));
    for (char letter : std::string("ABCDEFR"))
        for (char op : ops) {
            steps.push_back(std::string(1, letter) + op);
            steps.push_back(std::string(1, letter) + "/" + op);
        }
    steps.push_back("M\x04");
    steps.push_back("M\x17");
    for (char op : ops) steps.push_back(std::string("/") + op);
    steps.push_back("S");
    steps.push_back("RS");
    for (const char* prefix : {"", "C", "D", "R", "A", "B", "E", "F"})
        for (const char* slash : {"", "/"})
            for (char jump : std::string("VWYZ"))
                steps.push_back(std::string(prefix) + slash + jump);
    return steps;
}

// The jumps and the reference points they go to.
std::vector<std::pair<std::string, std::string>> jump_pairs() {
    std::vector<std::pair<std::string, std::string>> pairs;
    const std::pair<const char*, const char*> letters[] = {
        {"", "A"}, {"C", "B"}, {"D", "E"}, {"R", "F"}};
    for (const char* slash : {"", "/"})
        for (auto [jump, point] : letters)
            for (char key : std::string("VWYZ"))
                pairs.push_back(
                    {std::string(jump) + slash + key, std::string(point) + slash + key});
    return pairs;
}

std::map<std::string, std::string> table_by_key() {
    std::map<std::string, std::string> by_key;
    for (const std::string& line : data_lines("lumo.tbl"))
        by_key.emplace(table_key(line), table_replacement(line));
    return by_key;
}

// The labels that stand alone on a line ("NAME:").
std::set<std::string> labels_of(const std::vector<std::string>& lines) {
    static const std::regex label(R"(^([A-Z][A-Z0-9]*):$)");
    std::set<std::string> labels;
    std::smatch m;
    for (const std::string& line : lines)
        if (std::regex_match(line, m, label)) labels.insert(m[1]);
    return labels;
}

std::set<std::string> targets_of(const std::string& text, const char* verb) {
    const std::regex target(std::string(verb) + R"( ([A-Z][A-Z0-9]*))");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), target);
         it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

TEST(TableFile, EveryStepHasALineAndNoKeyIsShadowed) {
    const auto lines = data_lines("lumo.tbl");
    EXPECT_LE(lines.size(), 256u);
    std::set<std::string> keys;
    for (const std::string& line : lines) {
        EXPECT_TRUE(keys.insert(table_key(line)).second)
            << "a second line for " << table_key(line) << " would never be used";
        EXPECT_FALSE(table_replacement(line).empty()) << table_key(line);
    }
    for (const std::string& step : all_steps())
        EXPECT_TRUE(keys.count(step)) << "no line for the step [" << step << "]";
    // A card read as a listing ends its program with its marker line.
    for (const char* marker : {"REM #0", "REM #1"})
        EXPECT_TRUE(keys.count(marker)) << "no line for the card marker " << marker;
    // An empty step (a half card's steps past its program) is passed over.
    EXPECT_TRUE(keys.count("")) << "no line for an empty step";
}

TEST(TableFile, JumpsGoToTheLabelsOfTheirReferencePoints) {
    const auto by_key = table_by_key();
    const std::regex label(R"(^([A-Z]+):$)");
    for (const auto& [jump, point] : jump_pairs()) {
        std::smatch m;
        const std::string point_text = by_key.at(point);
        ASSERT_TRUE(std::regex_match(point_text, m, label)) << point << ": " << point_text;
        const std::string expected = jump.find('/') != std::string::npos
                                         ? "GOSUB NORMAA: IF A# > 0 THEN GOTO " + m[1].str()
                                         : "GOTO " + m[1].str();
        EXPECT_EQ(by_key.at(jump), expected) << jump;
    }
}

TEST(TableFile, EveryRoutineCalledIsInTheTail) {
    const auto tail = data_lines("lumolib.002");
    const auto routines = labels_of(tail);
    std::string called;
    for (const auto& [key, text] : table_by_key())
        if (text.find("GOTO") == std::string::npos || text.find("ERRORE") != std::string::npos)
            called += text + "\n";
    for (const std::string& line : tail) called += line + "\n";
    for (const char* verb : {"GOSUB", "GOTO"})
        for (const std::string& name : targets_of(called, verb))
            EXPECT_TRUE(routines.count(name)) << verb << " " << name << " has no label";
    // The head sets the decimal setting, the highest step and the long-program marker on
    // lines of their own, which a translation fills in and the user may change.
    const auto head = data_lines("lumolib.001");
    for (const char* line : {"ND# = 2", "LP# = 0", "LL# = 0"})
        EXPECT_EQ(std::count(head.begin(), head.end(), line), 1) << line;
}

}  // namespace
}  // namespace lumo
