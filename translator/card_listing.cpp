#include "translator/card_listing.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "core/card_values.hpp"
#include "core/machine.hpp"

namespace lumo {

namespace {

// The registers of a card in the order of its lines, with the library's text and double of
// each (lumolib.001).
struct CardRegister {
    const char* name;
    const char* text;
    const char* value;
};
constexpr std::array<CardRegister, 6> card_registers = {{{"D/", "DST$", "DS#"},
                                                         {"D", "DT$", "D#"},
                                                         {"E/", "EST$", "ES#"},
                                                         {"E", "ET$", "E#"},
                                                         {"F/", "FST$", "FS#"},
                                                         {"F", "FT$", "F#"}}};

constexpr std::size_t half_card_lines = step_count - half_card_first + 1;

bool is_marker_line(const std::string& line) {
    return !line.empty() && line[0] == '#';
}

// Steps from `first` to 120 as the card dialog reads them: a "#" line ends them and is the
// marker; when all are filled the next line is the marker, whatever it begins with; the end
// of the file ends them with no marker (a short one).
CardContents read_card(const std::vector<std::string>& lines, int first) {
    CardContents c;
    c.first_step = first;
    const auto room = static_cast<std::size_t>(step_count - first + 1);
    std::size_t i = 0;
    for (; i < lines.size() && i < room && !is_marker_line(lines[i]); ++i)
        c.steps.push_back(lines[i]);
    c.highest_step = first - 1 + static_cast<int>(c.steps.size());
    if (i < lines.size()) {
        c.marker = lines[i];
        c.after_marker.assign(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, lines.end());
    }
    c.long_program = c.marker && !c.marker->empty() && c.marker->back() == '1';
    return c;
}

// A register text as a BASIC string: printable characters between quotes, the quote and
// control bytes as CHR$ (so that no byte of the card can end the literal or the line).
std::string basic_string(const std::string& text) {
    std::string out, run;
    auto flush_run = [&] {
        if (run.empty()) return;
        out += (out.empty() ? "" : " + ") + ("\"" + run + "\"");
        run.clear();
    };
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte != 127 && c != '"') {
            run += c;
            continue;
        }
        flush_run();
        out += (out.empty() ? "" : " + ") + ("CHR$(" + std::to_string(byte) + ")");
    }
    flush_run();
    return out.empty() ? "\"\"" : out;
}

// A line's text for a REM: control bytes would end it or stop QuickBASIC's reading.
std::string remark_text(const std::string& text) {
    std::string shown = text;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return shown;
}

std::string assignment(const CardRegister& r, const std::string& value) {
    return std::string(r.text) + " = " + basic_string(value) + ": T$ = " + r.text +
           ": GOSUB VALORE: " + r.value + " = X#";
}

std::string joined(const std::vector<std::string>& parts) {
    std::string line;
    for (const std::string& part : parts) line += (line.empty() ? "" : ": ") + part;
    return line;
}

}  // namespace

bool is_card_name(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string stem = "lumocard.";
    if (name.size() != stem.size() + 3) return false;
    for (std::size_t i = 0; i < stem.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != stem[i]) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(stem.size()), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

CardKind card_kind(const std::string& path, const std::vector<std::string>& lines) {
    if (!is_card_name(path)) return CardKind::none;
    if (lines.size() <= half_card_lines && std::none_of(lines.begin(), lines.end(), is_marker_line))
        return CardKind::half;
    return CardKind::full;
}

CardContents read_full_card(const std::vector<std::string>& lines) {
    return read_card(lines, 1);
}

CardContents read_half_card(const std::vector<std::string>& lines) {
    return read_card(lines, half_card_first);
}

CardLines card_register_lines(const CardContents& card) {
    CardLines out;
    if (!card.marker) return out;
    Machine probe;  // the occupancy rule, asked as the card's reading leaves the machine
    probe.highest_step = card.highest_step;
    probe.long_program = card.long_program;
    const std::vector<std::string>& after = card.after_marker;
    std::vector<std::vector<std::string>> values(after.size());
    std::size_t next_line = 0, pending_line = 0;
    std::optional<std::string> pending;  // what a comma left of its line
    for (const CardRegister& r : card_registers) {
        if (!is_register_free(probe, r.name)) continue;
        std::string text;
        if (pending) {
            text = std::move(*pending);
            pending.reset();
        } else if (next_line < after.size()) {
            pending_line = next_line;
            text = after[next_line++];
        } else {
            break;  // the file ended: the rest keep their values
        }
        CardValue v = take_card_value(text);
        values[pending_line].push_back(assignment(r, v.value));
        pending = std::move(v.rest);
    }
    // A label stands alone on its line (bwbasic takes the rest of a label's line for nothing):
    // the marker line is the routine's label, and a program that runs past its last step
    // runs through the routine once more without returning, to the end as before.
    const bool calls = next_line > 0;
    out.lines.push_back(calls ? "SCHEDA:"
                              : "REM " + remark_text(*card.marker) +
                                    (card.long_program ? " (the card's marker: a long program)"
                                                       : " (the card's marker: a short program)"));
    for (std::size_t j = 0; j < after.size(); ++j) {
        if (values[j].empty()) {
            out.lines.push_back("REM not read by the card dialog: " + remark_text(after[j]));
            continue;
        }
        std::string line = joined(values[j]);
        if (j + 1 == next_line) line += ": IF SC# <> 0 THEN RETURN";
        out.lines.push_back(line);
    }
    out.calls_routine = calls;
    return out;
}

}  // namespace lumo
