// The table of PC keys is data (core/pc_keys.cpp); the README, lumosim's manual page and help
// page 1 show it to people, each in its own layout and words. Each document's table is read
// back here: every PC key it names must work the machine key it pairs it with there, as the
// data says, and every key of the data must be in it (a letter in either case counting once,
// as the documents say).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "core/pc_keys.hpp"
#include "platform/cp437.hpp"
#include "platform/platform.hpp"
#include "tests/support/test_support.hpp"

namespace lumo::testing {
namespace {

// One pairing of a document: PC keys on one side, machine keys on the other (UTF-8).
struct DocCell {
    std::string pc, machine;
};

std::string trimmed(const std::string& s) {
    std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The README: the table after its "| PC key | machine key |" heading, two pairs a row.
std::vector<DocCell> readme_cells() {
    std::vector<DocCell> cells;
    bool in_table = false;
    for (std::string line : lines_of(file_bytes(std::string(LUMO_SOURCE_DIR) + "/README.md"))) {
        if (line.rfind("| PC key | machine key |", 0) == 0) {
            in_table = true;
            continue;
        }
        if (!in_table || line.rfind("|---", 0) == 0) continue;
        if (line.empty() || line[0] != '|') break;
        std::erase(line, '`');
        std::vector<std::string> parts;
        for (std::size_t at = 1; at < line.size();) {
            std::size_t bar = line.find('|', at);
            parts.push_back(trimmed(line.substr(at, bar - at)));
            at = bar + 1;
        }
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
            if (!parts[i].empty()) cells.push_back({parts[i], parts[i + 1]});
    }
    return cells;
}

// The troff escapes of the manual page as the characters they print.
std::string troff_text(std::string s) {
    static const std::pair<const char*, const char*> escapes[] = {
        {"\\[<-]", "←"},    {"\\[di]", "÷"},    {"\\[sr]", "√"},    {"\\[u2666]", "♦"},
        {"\\[u21A8]", "↨"}, {"\\[u2191]", "↑"}, {"\\[u2193]", "↓"}, {"\\[u25C4]", "◄"},
        {"\\[u25BA]", "►"}, {"\\[u2321]", "⌡"}, {"\\-", "-"},
    };
    for (const auto& [escape, text] : escapes)
        for (std::size_t at; (at = s.find(escape)) != std::string::npos;)
            s.replace(at, std::string(escape).size(), text);
    return s;
}

// The manual page: the tab-separated table of its KEYBOARD section.
std::vector<DocCell> manual_cells() {
    std::vector<DocCell> cells;
    bool in_section = false, in_table = false;
    for (const std::string& line :
         lines_of(file_bytes(std::string(LUMO_SOURCE_DIR) + "/docs/man/lumosim.1"))) {
        if (line.rfind(".SH", 0) == 0) in_section = line == ".SH KEYBOARD";
        if (!in_section) continue;
        if (line == "_") in_table = true;
        if (line == ".TE") break;
        std::size_t tab = line.find('\t');
        if (in_table && tab != std::string::npos)
            cells.push_back({troff_text(line.substr(0, tab)), troff_text(line.substr(tab + 1))});
    }
    return cells;
}

// Help page 1 as the built picture shows it: the rows under "LA TASTIERA DEL PC" (in English
// "THE PC KEYBOARD"), where keys are white on blue and what they do light grey on blue, each
// key's cells followed by theirs.
std::vector<DocCell> help_page_cells_of(const std::string& picture, const std::string& heading,
                                        const std::string& after) {
    constexpr std::uint8_t key_attr = 0x1F, text_attr = 0x17;
    std::string bld = file_bytes(std::string(LUMO_MACHINE_DIR) + "/schermi/" + picture);
    EXPECT_EQ(bld.size(), 7u + screen_bytes);
    if (bld.size() != 7u + screen_bytes) return {};
    auto cell = [&](int row, int col) {
        std::size_t at = 7 + static_cast<std::size_t>(Platform::offset(row, col));
        return std::pair<char, std::uint8_t>(bld[at], static_cast<std::uint8_t>(bld[at + 1]));
    };
    auto row_text = [&](int row) {
        std::string text;
        for (int col = 1; col <= screen_cols; ++col) text += cell(row, col).first;
        return cp437_to_utf8(text);
    };
    std::vector<DocCell> cells;
    int row = 1;
    while (row <= screen_rows && row_text(row).find(heading) == std::string::npos) ++row;
    EXPECT_LE(row, screen_rows) << "no keyboard table on " << picture;
    for (++row; row <= screen_rows && row_text(row).rfind(after, 0) != 0; ++row) {
        std::string pc, machine;
        auto flush = [&] {
            if (!trimmed(pc).empty())
                cells.push_back({trimmed(cp437_to_utf8(pc)), trimmed(cp437_to_utf8(machine))});
            pc.clear(), machine.clear();
        };
        for (int col = 1; col <= screen_cols; ++col) {
            auto [ch, attr] = cell(row, col);
            if (attr == key_attr) {
                if (!machine.empty()) flush();
                pc += ch;
            } else if (attr == text_attr && !pc.empty()) {
                machine += ch;
            }
        }
        flush();
    }
    return cells;
}

std::vector<DocCell> help_page_cells() {
    return help_page_cells_of("lumohlp1.bld", "LA TASTIERA DEL PC", " Mentre");
}
std::vector<DocCell> english_help_page_cells() {
    return help_page_cells_of("lumohlp1.en.bld", "THE PC KEYBOARD", " While");
}

// What the documents' words for machine keys stand for, as key characters (code page 437).
const std::map<std::string, std::string> machine_words = {
    {"digits and point", "0123456789."},
    {"cifre e punto", "0123456789."},
    {"+/-", "N"},
    {"← last digit back", "b"},
    {"←", "b"},
    {"registers A to F, R", "ABCDEFR"},
    {"registri", "ABCDEFR"},
    {"S, V W Y Z", "SVWYZ"},
    {"S V W Y Z", "SVWYZ"},
    {"/ * L", "/*L"},
    {"+ - x", "+-x"},
    {"÷", "\xF6"},
    {"√", "\xFB"},
    {"♦ print", "\x04"},
    {"♦ stampa", "\x04"},
    {"↨ exchange with A", "\x17"},
    {"↨ scambio", "\x17"},
    {"↑ from M, ↓ to A", "\x18\x19"},
    {"↑ ↓", "\x18\x19"},
    {"DECIMALI ◄ ►", "du"},
    {"⌡ zero the timer", "\xF5"},
    {"azzera timer ⌡", "\xF5"},
    {"Aiuto, the help pages", "\\"},
    {"Aiuto", "\\"},
    {"Schede, Memoria", ";@"},
    {"Schede", ";"},
    {"Memoria", "@"},
    {"Indice schede, Vedi stampe, Cancella st.", "#$\x9C"},
    {"Indice schede", "#"},
    {"Vedi stampe", "$"},
    {"Cancella st.", "\x9C"},
    {"the switches REG, PRG, BLOC", "rpk"},
    {"REG PRG BLOC", "rpk"},
    {"SPEGNI", "O"},
    {"AZZERA TUTTO", "t"},
    {"÷ x", "\xF6x"},
    {"digits, point", "0123456789."},
    {"registers", "ABCDEFR"},
    {"↨ exchange", "\x17"},
    {"zero timer ⌡", "\xF5"},
    {"x", "x"},
};

// The PC keys a cell names, by the labels of the data: "0 to 9, . (or ,)" is the digits and
// the point, with the comma as the point's alternative; "a-f r" the letters a to f and r;
// "keypad / *" (or "tastierino / *") the keypad's / and *.
struct PcKeysNamed {
    std::vector<std::string> keys;
    std::vector<std::size_t> alternative_of;  // per key: the key it stands beside, or itself
};

PcKeysNamed pc_keys_named(std::string text) {
    static const std::map<std::string, std::string> aliases = {
        {"Invio", "Enter"}, {"↑", "Up"}, {"↓", "Down"}, {"←", "Left"}, {"→", "Right"}};
    // Words between blanks, their brackets and a comma after them taken off: a comma alone
    // is the comma key.
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        std::erase(w, '('), std::erase(w, ')');
        if (w.size() > 1 && w.back() == ',') w.pop_back();
        if (!w.empty()) words.push_back(w);
    }
    PcKeysNamed named;
    std::string prefix;  // "keypad " once the cell names the keypad
    auto add = [&](const std::string& key, bool alternative) {
        std::size_t self = named.keys.size();
        named.keys.push_back(prefix + (aliases.count(key) ? aliases.at(key) : key));
        named.alternative_of.push_back(alternative && self > 0 ? self - 1 : self);
    };
    auto add_range = [&](char from, char to) {
        for (char c = from; c <= to; ++c) add(std::string(1, c), false);
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "keypad" || w == "tastierino") {
            prefix = "keypad ";
        } else if ((w == "or" || w == "o") && i + 1 < words.size()) {
            add(words[++i], true);
        } else if (w == "to" && !named.keys.empty() && i + 1 < words.size()) {
            char from = named.keys.back()[0];
            named.keys.pop_back(), named.alternative_of.pop_back();
            add_range(from, words[++i][0]);
        } else if (w.size() == 3 && w[1] == '-') {
            add_range(w[0], w[2]);
        } else {
            add(w, false);
        }
    }
    return named;
}

const PcKey* key_labelled(const std::string& label) {
    for (const PcKey& k : pc_key_table())
        if (label == k.label) return &k;
    return nullptr;
}

std::string shown(const std::string& cp437) {
    return "\"" + cp437_to_utf8(cp437) + "\"";
}

// Checks the cells of a document against the data; the labels of the PC keys it names.
std::set<std::string> check_document(const std::vector<DocCell>& cells) {
    std::set<std::string> named_labels;
    EXPECT_FALSE(cells.empty()) << "no keyboard table found";
    for (const DocCell& cell : cells) {
        SCOPED_TRACE(cell.pc + " | " + cell.machine);
        auto word = machine_words.find(cell.machine);
        if (word == machine_words.end()) {
            ADD_FAILURE() << "the machine keys \"" << cell.machine << "\" are not known here";
            continue;
        }
        const std::string& machine = word->second;
        PcKeysNamed named = pc_keys_named(cell.pc);
        std::size_t primaries = 0;
        for (std::size_t i = 0; i < named.keys.size(); ++i)
            primaries += named.alternative_of[i] == i;
        std::set<char> reached;
        for (std::size_t i = 0, primary = 0; i < named.keys.size(); ++i) {
            const PcKey* key = key_labelled(named.keys[i]);
            if (!key) {
                ADD_FAILURE() << "the PC key " << named.keys[i] << " is not in the table";
                continue;
            }
            named_labels.insert(key->label);
            reached.insert(key->machine);
            // As many keys as machine keys: they pair in order, an alternative as the key
            // beside it; otherwise each works one of the cell's machine keys.
            if (named.alternative_of[i] != i) {
                const PcKey* beside = key_labelled(named.keys[named.alternative_of[i]]);
                EXPECT_TRUE(beside && beside->machine == key->machine) << named.keys[i];
            } else if (primaries == machine.size()) {
                EXPECT_EQ(shown(std::string(1, key->machine)), shown(machine.substr(primary, 1)))
                    << named.keys[i];
            }
            if (named.alternative_of[i] == i) ++primary;
            EXPECT_NE(machine.find(key->machine), std::string::npos)
                << named.keys[i] << " works " << shown(std::string(1, key->machine));
        }
        for (char c : machine)
            EXPECT_TRUE(reached.count(c)) << "no PC key named for " << shown(std::string(1, c));
    }
    return named_labels;
}

// The keys a document must name: all but an upper-case letter whose lower-case twin works the
// same machine key ("letters may be typed in either case").
std::set<std::string> labels_to_name() {
    std::set<std::string> labels;
    for (const PcKey& k : pc_key_table()) {
        bool upper = k.scan == 0 && k.character >= 'A' && k.character <= 'Z';
        if (upper) {
            std::string twin =
                machine_key_for_pc_key(std::string(1, static_cast<char>(k.character - 'A' + 'a')));
            if (twin == std::string(1, k.machine)) continue;
        }
        labels.insert(k.label);
    }
    return labels;
}

struct Document {
    const char* name;
    std::vector<DocCell> (*cells)();
};
void PrintTo(const Document& d, std::ostream* os) {
    *os << d.name;
}

class PcKeyDocuments : public ::testing::TestWithParam<Document> {};

INSTANTIATE_TEST_SUITE_P(
    Each, PcKeyDocuments,
    ::testing::Values(Document{"readme", readme_cells}, Document{"manual_page", manual_cells},
                      Document{"help_page_1", help_page_cells},
                      Document{"english_help_page_1", english_help_page_cells}),
    CaseName());

TEST_P(PcKeyDocuments, ShowTheTableAsTheDataHasIt) {
    std::set<std::string> named = check_document(GetParam().cells());
    for (const std::string& label : labels_to_name())
        EXPECT_TRUE(named.count(label)) << "the document leaves out the PC key " << label;
}

}  // namespace
}  // namespace lumo::testing
