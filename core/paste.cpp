// Text pasted into the terminal. With the record switch ON it is a listing as lumobas reads
// one: a step a line in the step notation (UTF-8, ♦ ↑ ↓ ↨ ÷ √ as themselves, or a card's
// code-page-437 bytes), a comment after "'" and the blanks after the step left out, empty
// lines passed over. Each step is keyed, character by character, through the dispatcher as
// the keys would be, so it is stored and printed as the next step exactly as keying it. The
// first line that is no step stops the paste: a beep and, in red on the tape, the step it
// would have become; nothing after it is stored.
//
//   AV          001  AV
//   +           002   +
//   A♦          003  A♦
//   A<>         incolla: passo 004 errato      (red: shown, never printed to lumo.prn)
//
// With the record switch OFF a pasted number is keyed as its digits, point and sign.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/core.hpp"
#include "platform/cp437.hpp"
#include "platform/platform.hpp"

namespace lumo {

namespace {

// Lines as a terminal pastes them: CR LF, LF or CR ends each (a terminal sends CR).
std::vector<std::string_view> paste_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

// A listing line as lumobas prepares it: the comment from a "'" after the first character
// on, and the blanks after the step, dropped.
std::string_view prepared(std::string_view line) {
    std::size_t quote = line.find('\'');
    if (quote != std::string_view::npos && quote > 0) line = line.substr(0, quote);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    return line;
}

// The line's code-page-437 bytes: the characters of UTF-8 text, or bytes that are no UTF-8
// as they stand (a card's ÷ and √).
std::string step_bytes(std::string_view line) {
    try {
        return utf8_to_cp437(line);
    } catch (const std::invalid_argument&) {
        return std::string(line);
    }
}

void refuse_line(Machine& m) {
    std::string number = std::to_string(m.step_pointer + 1);
    number.insert(0, number.size() < 3 ? 3 - number.size() : 0, '0');
    m.pf->beep();
    put_on_tape(m, place_left("incolla: passo " + number + " errato"), false, ink_red);
}

void paste_listing(Machine& m, std::string_view text) {
    // The paste's steps are whole: a letter clicked before it is no part of the first.
    m.instruction_buffer.clear();
    for (std::string_view line : paste_lines(text)) {
        std::string_view step = prepared(line);
        if (step.empty()) continue;
        derive_switches(m);
        if (!m.recording) return;  // a 121st step switched recording off
        const std::string bytes = step_bytes(step);
        if (!is_step_text(bytes)) {
            refuse_line(m);
            return;
        }
        for (char c : bytes) dispatch_key_without_pause(m, std::string(1, c));
    }
}

// The keys of a number as text: an optional sign, digits and at most one point (or comma),
// blanks and line ends around it; nothing when it is no number.
std::optional<std::vector<std::string>> number_keys(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    bool negative = false, point = false, digit = false;
    if (text[0] == '-' || text[0] == '+') negative = text[0] == '-', text.remove_prefix(1);
    std::vector<std::string> keys;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            keys.emplace_back(1, c);
            digit = true;
        } else if ((c == '.' || c == ',') && !point) {
            keys.emplace_back(".");
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digit) return std::nullopt;
    if (negative) keys.emplace_back("N");  // the sign key after the digits, as keyed by hand
    return keys;
}

}  // namespace

void take_paste(Machine& m, std::string_view utf8) {
    derive_switches(m);
    if (!m.unlocked) {
        m.pf->beep();
        return;
    }
    if (m.recording) {
        paste_listing(m, utf8);
        return;
    }
    auto keys = number_keys(utf8);
    if (!keys) {
        m.pf->beep();
        return;
    }
    for (const std::string& key : *keys) dispatch_key_without_pause(m, key);
}

}  // namespace lumo
