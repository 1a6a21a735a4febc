// The BASIC that lumobas writes (both libraries and every replacement text) keeps to what
// QuickBASIC 4.5 and bwbasic 2.20 do alike: each rule below is a way the two were seen to
// differ, or a way QuickBASIC reads a program differently from what it seems to say.
#include <gtest/gtest.h>

#include <regex>

#include "translator/table.hpp"
#include "translator/text_files.hpp"

namespace lumo {
namespace {

struct CodeLine {
    std::string where, text;
};

std::vector<CodeLine> generated_code() {
    const std::string data = std::string(LUMO_SOURCE_DIR) + "/data/";
    std::vector<CodeLine> code;
    for (const char* library : {"lumolib.001", "lumolib.002"}) {
        auto lines = read_text_lines(data + library);
        EXPECT_TRUE(lines) << library;
        int n = 0;
        for (const std::string& line : lines.value_or(std::vector<std::string>{}))
            code.push_back({std::string(library) + ":" + std::to_string(++n), line});
    }
    auto table = read_text_lines(data + "lumo.tbl");
    EXPECT_TRUE(table);
    for (const std::string& line : table.value_or(std::vector<std::string>{}))
        code.push_back({"lumo.tbl " + table_key(line), table_replacement(line)});
    return code;
}

// The line without its string literals and without a REM comment.
std::string code_part(const std::string& line) {
    if (line.rfind("REM", 0) == 0) return "";
    std::string code;
    bool in_string = false;
    for (char c : line) {
        if (c == '"') in_string = !in_string;
        if (!in_string) code += c;
    }
    return code;
}

struct Rule {
    const char* why;
    std::regex bad;
};

TEST(GeneratedBasic, KeepsToTheCommonSubset) {
    const Rule rules[] = {
        {"' comments differ", std::regex("'")},
        {"bwbasic lacks it or differs",
         std::regex(R"(\b(FIX|CDBL|LTRIM\$|RTRIM\$|CONST|DIM|DECLARE|SUB|FUNCTION|DEFDBL)\b)")},
        {"END and STOP leave bwbasic in its shell reading standard input",
         std::regex(R"(\b(END|STOP)\b)")},
        {"bwbasic's STRING$ with a count of 0 gives one character", std::regex(R"(STRING\$)")},
        {"IF ... THEN label needs GOTO in bwbasic",
         std::regex(R"(THEN\s+(?!RETURN\b)[A-Z][A-Z0-9]*\s*(:|$))")},
        {"a statement after a label is skipped by bwbasic", std::regex(R"(^[A-Z][A-Z0-9]*:.)")},
        {"QuickBASIC reads a number with E as single precision: write D",
         std::regex(R"(\b[0-9.]+E\+?[0-9])")},
        {"QuickBASIC reads LOG(10) in single precision: write 10#",
         std::regex(R"((LOG|SQR)\([0-9.]+\))")},
        {"bwbasic stops at a comparison of texts inside parentheses (type mismatch)",
         std::regex(
             R"(\((?:[^()]|\([^()]*\))*\$(?:[^()]|\([^()]*\))*[=<>](?:[^()]|\([^()]*\))*\))")},
        {"bwbasic's RIGHT$ gives \"\" for a count above the length: only RIGHT$(text, 1)",
         std::regex(R"(RIGHT\$\((?:[^()]|\([^()]*\))*,(?!\s*1\s*\)))")},
    };
    for (const CodeLine& line : generated_code()) {
        const std::string code = code_part(line.text);
        EXPECT_LE(line.text.size(), 255u) << line.where;
        for (const Rule& rule : rules)
            EXPECT_FALSE(std::regex_search(code, rule.bad))
                << line.where << ": " << line.text << "\n  " << rule.why;
    }
}

}  // namespace
}  // namespace lumo
