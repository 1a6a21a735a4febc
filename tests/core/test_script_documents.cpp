// lumokeys' manual page names every braced item of the script language, and every item it
// names is one the language has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "core/key_script.hpp"
#include "tests/support/test_support.hpp"

namespace lumo::testing {
namespace {

// The first word of each "{word" in the page (a word of letters), the shell's "${" aside.
std::set<std::string> braced_words(const std::string& page) {
    std::set<std::string> words;
    for (std::size_t at = page.find('{'); at != std::string::npos; at = page.find('{', at + 1)) {
        if (at > 0 && page[at - 1] == '$') continue;
        std::size_t end = at + 1;
        while (end < page.size() && std::isalpha(static_cast<unsigned char>(page[end]))) ++end;
        if (end > at + 1) words.insert(page.substr(at + 1, end - at - 1));
    }
    return words;
}

TEST(ScriptDocuments, TheManualPageNamesEveryItemAndNoOther) {
    std::string page = file_bytes(std::string(LUMO_SOURCE_DIR) + "/docs/man/lumokeys.1");
    ASSERT_FALSE(page.empty());
    std::set<std::string> named = braced_words(page);
    std::vector<std::string> words = script_item_words();
    for (const std::string& word : words)
        EXPECT_EQ(named.count(word), 1u) << "{" << word << "} is not in lumokeys(1)";
    for (const std::string& word : named)
        EXPECT_NE(std::find(words.begin(), words.end(), word), words.end())
            << "lumokeys(1) names {" << word << "}, which scripts do not have";
}

// The list is the parser's: each word opens an item it reads (with its arguments).
TEST(ScriptDocuments, EveryWordOfTheListIsRead) {
    for (const std::string& word : script_item_words()) {
        std::string args = word == "click" ? " 1 1" : word == "limit" ? " 5" : "";
        KeyScript script("{" + word + args + "}");
        EXPECT_NO_THROW(script.next()) << word;
    }
}

}  // namespace
}  // namespace lumo::testing
