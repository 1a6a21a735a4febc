// The folders include only what docs/README.md says they may: no back end includes another,
// platform/ includes none of the folders that use it. The table is read from the document,
// so the document and the code cannot part.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace lumo::house {
namespace {

namespace fs = std::filesystem;

const fs::path source_dir = LUMO_SOURCE_DIR;

// One row of the table: files whose path begins with the pattern, less a final star, may include
// from the allowed folders.
struct Rule {
    std::string pattern;            // "core/", "core/main_*", "web/browser*"
    std::set<std::string> allowed;  // top folders, "core" for "core/"
};

std::string file_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The rows of the table that follows the header "| folder | may include |".
std::vector<Rule> rules_of_the_document() {
    std::istringstream doc(file_text(source_dir / "docs" / "README.md"));
    std::vector<Rule> rules;
    bool in_table = false;
    // Example: "| core/main_* | core/, web/ |" gives the pattern "core/main_*" and the list
    // "core/, web/". Words after the pattern in the first cell are skipped.
    const std::regex row(R"(^\| ([a-z_]+/[a-z_*]*)[^|]* \| ([^|]+) \|$)");
    // Only a name followed by a slash counts as a folder, so plain words in the second cell allow
    // nothing.
    const std::regex folder(R"(([a-z_]+)/)");
    for (std::string line; std::getline(doc, line);) {
        if (line == "| folder | may include |") {
            in_table = true;
            continue;
        }
        std::smatch m;
        if (!in_table || line.rfind("|---", 0) == 0) continue;
        if (!std::regex_match(line, m, row)) {
            // Once rows have been read, the first line that is not a row ends the table, so later
            // tables in the document add no rules.
            if (!rules.empty()) break;
            continue;
        }
        Rule r{m[1], {}};
        // The iterator points into this string, so it must be a named copy that outlives the loop.
        const std::string list = m[2];
        for (std::sregex_iterator it(list.begin(), list.end(), folder), end; it != end; ++it)
            r.allowed.insert((*it)[1]);
        rules.push_back(r);
    }
    return rules;
}

// The most specific row for a file ("core/main_lumosim.cpp" falls under "core/main_*").
const Rule* rule_for(const std::vector<Rule>& rules, const std::string& file) {
    // The result points into rules, which must stay alive and unchanged while it is used; null
    // means no row matches.
    const Rule* best = nullptr;
    for (const Rule& r : rules) {
        std::string prefix = r.pattern;
        if (!prefix.empty() && prefix.back() == '*') prefix.pop_back();
        // For "core/main_lumosim.cpp" the prefix "core/main_" has 10 characters and beats "core/"
        // with 5. In the other order 5 does not beat 11, so the order of the rows does not matter.
        if (file.rfind(prefix, 0) == 0 && (!best || prefix.size() > best->pattern.size()))
            best = &r;
    }
    return best;
}

// A row lost from the document or missed by the pattern would go unnoticed otherwise: without
// "core/main_*", those files would be judged by "core/".
TEST(House, TheDocumentHasItsTable) {
    const auto rules = rules_of_the_document();
    std::set<std::string> rows;
    for (const Rule& r : rules) rows.insert(r.pattern);
    for (const char* needed :
         {"platform/", "decimal/", "terminal/", "web/browser*", "web/", "screen/", "cards/",
          "core/", "core/main_*", "translator/", "translator/main_*", "paper/", "tools/"})
        EXPECT_TRUE(rows.count(needed)) << "docs/README.md has no row for " << needed;
}

TEST(House, EveryIncludeIsOneTheTableAllows) {
    const auto rules = rules_of_the_document();
    ASSERT_FALSE(rules.empty()) << "docs/README.md: no table \"| folder | may include |\"";
    // Takes the first folder of a quoted include: "web/browser.hpp" gives "web". Includes in angle
    // brackets, or without a folder, do not match and are not judged.
    const std::regex include(R"re(^\s*#\s*include\s+"([a-z_]+)/)re");
    int files = 0;
    for (const char* top : {"platform", "decimal", "terminal", "web", "screen", "cards", "core",
                            "translator", "paper", "tools"}) {
        for (const auto& entry : fs::recursive_directory_iterator(source_dir / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
            // Forward slashes on every platform, as the table's patterns have them.
            const std::string file = fs::relative(entry.path(), source_dir).generic_string();
            ++files;
            const Rule* rule = rule_for(rules, file);
            // This stops the test, because rule is dereferenced below. The check on each include
            // only records a failure, so one run lists them all.
            ASSERT_NE(rule, nullptr) << file << " falls under no row of docs/README.md";
            std::istringstream text(file_text(entry.path()));
            int n = 0;
            for (std::string line; std::getline(text, line);) {
                ++n;
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string used = m[1];
                // A folder may include its own files whether or not its row says so.
                if (used == top) continue;
                EXPECT_TRUE(rule->allowed.count(used))
                    << file << ":" << n << " includes " << used << "/, which the row \""
                    << rule->pattern << "\" of docs/README.md does not allow";
            }
        }
    }
    // Without this, a scan that found no source files would pass.
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace lumo::house
