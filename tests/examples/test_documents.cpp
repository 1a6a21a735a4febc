// The documents of the example cards: schede/index is a text file of the machine and lists
// every example card with its true kind and length; the README's table tells the same facts,
// and its worked example shows the tape the calculator prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "examples_support.hpp"

namespace lumo::examples {
namespace {

TEST(CardIndex, IsATextFileOfTheMachine) {
    const std::string bytes = test::file_bytes(schede_dir() / "index");
    ASSERT_FALSE(bytes.empty()) << "schede/index is missing or empty";
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const bool lf_alone = bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r');
        const bool cr_alone = bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n');
        ASSERT_FALSE(lf_alone || cr_alone) << "a line end other than CR LF at byte " << i;
    }
    // The accented letters are single bytes of code page 437, as the editor shows them.
    EXPECT_NE(bytes.find("luned\x8D"), std::string::npos);
}

// The index in English tells every card as the Italian one does: the same kinds, lengths,
// settings, examples and results, and it is a text file of the machine too.
TEST(CardIndex, TheEnglishIndexTellsTheSameEntries) {
    const std::string bytes = test::file_bytes(schede_dir() / "index.en");
    ASSERT_FALSE(bytes.empty()) << "schede/index.en is missing or empty";
    EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1) << "lines end in CR LF";
    const std::vector<Example> italian = read_index(index_text());
    const std::vector<Example> english = read_index(index_text("index.en"), true);
    ASSERT_EQ(english.size(), italian.size());
    for (std::size_t i = 0; i < italian.size(); ++i) {
        SCOPED_TRACE(italian[i].name());
        EXPECT_EQ(english[i].problem, "");
        EXPECT_EQ(english[i].card, italian[i].card);
        EXPECT_EQ(english[i].half, italian[i].half);
        EXPECT_EQ(english[i].steps, italian[i].steps);
        EXPECT_EQ(english[i].setting, italian[i].setting);
        EXPECT_EQ(english[i].actions, italian[i].actions);
        EXPECT_EQ(english[i].printed, italian[i].printed);
        EXPECT_EQ(english[i].timer, italian[i].timer);
    }
}

TEST(CardIndex, ListsEveryExampleCardOnceInOrder) {
    std::vector<int> listed;
    for (const Example& e : read_index(index_text())) listed.push_back(e.card);
    std::set<int> on_disk;
    const std::regex card_name(R"(lumocard\.(\d{3}))");
    for (const auto& entry : fs::directory_iterator(schede_dir())) {
        std::smatch m;
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, m, card_name)) on_disk.insert(std::stoi(m[1]));
    }
    EXPECT_EQ(std::vector<int>(on_disk.begin(), on_disk.end()), listed);
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
    // The user's own cards start from 001: the examples stay clear of them.
    for (int card : listed) EXPECT_GE(card, 901);
}

// The kind and the number of steps an entry states are those of the card file; an example
// reads its own card last.
TEST(CardIndex, EntriesTellTheCardsKindAndLength) {
    for (const Example& e : read_index(index_text())) {
        SCOPED_TRACE(e.name());
        EXPECT_EQ(e.problem, "");
        const Lines lines = card_lines(e.card);
        if (e.half) {
            ASSERT_EQ(lines.size(), 49u);
            int last = 0;
            for (int step = 72; step <= 120; ++step)
                if (!lines[static_cast<std::size_t>(step - 72)].empty()) last = step;
            EXPECT_EQ(last, e.steps);
        } else {
            const auto marker = std::find_if(lines.begin(), lines.end(), [](const auto& l) {
                return !l.empty() && l[0] == '#';
            });
            ASSERT_NE(marker, lines.end());
            EXPECT_EQ(marker - lines.begin(), e.steps);
            EXPECT_EQ(lines.end() - marker, 7) << "the marker line and six register lines";
            EXPECT_LE(e.steps, 120);
        }
        ASSERT_FALSE(cards_read(e).empty());
        EXPECT_EQ(cards_read(e).back(), e.card);
    }
}

TEST(Readme, TableTellsWhatTheIndexTells) {
    const std::vector<Example> index = read_index(index_text());
    const std::vector<Example> table = read_readme_table(readme_text());
    ASSERT_EQ(table.size(), index.size()) << "one README row for each card of the index";
    for (std::size_t i = 0; i < index.size(); ++i) {
        SCOPED_TRACE(index[i].name());
        EXPECT_EQ(table[i].problem, "");
        EXPECT_EQ(table[i].card, index[i].card);
        EXPECT_EQ(table[i].half, index[i].half);
        EXPECT_EQ(table[i].steps, index[i].steps);
        EXPECT_EQ(table[i].setting, index[i].setting);
        EXPECT_EQ(table[i].actions, index[i].actions);
        EXPECT_EQ(table[i].printed, index[i].printed);
        EXPECT_EQ(table[i].timer, index[i].timer);
    }
}

TEST(Readme, WorkedExampleShowsTheTapeItPrints) {
    if (!fs::exists(test::lumokeys)) GTEST_SKIP() << test::lumokeys << " is not built";
    const WorkedExample worked = read_worked_example(readme_text());
    ASSERT_NE(worked.card, 0) << "no '### Worked example: card NNN' in the README";
    for (const Example& e : read_index(index_text())) {
        if (e.card != worked.card) continue;
        const MachineRun run = run_calculator(key_script(e));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(worked.tape, tape_lines(run.print_file));
        return;
    }
    ADD_FAILURE() << "the worked example's card " << worked.card << " is not in the index";
}

}  // namespace
}  // namespace lumo::examples
