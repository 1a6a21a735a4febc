#include "web/page_card_upload.hpp"

#include <algorithm>
#include <vector>

#include "core/core.hpp"
#include "core/machine.hpp"
#include "platform/cp437.hpp"
#include "platform/file_lines.hpp"

namespace lumo {

namespace {

constexpr std::size_t longest_step = 3;
constexpr std::size_t register_values = 6;  // D/ D E/ E F/ F
constexpr std::size_t shown_length = 24;
constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";  // what some editors put first

// Up to three characters that a program's step can hold; an empty step is a gap.
bool is_step(const std::string& line, const std::string& keys) {
    return line.size() <= longest_step && std::all_of(line.begin(), line.end(), [&](char c) {
               return keys.find(c) != std::string::npos;
           });
}

// A register's number as the programs write it ("0", "-12.5", ".25"), after the blanks the
// reader skips; an empty value leaves the register as the reader leaves it.
bool is_value(const std::string& piece) {
    std::size_t i = piece.find_first_not_of(' ');
    if (i == std::string::npos) return true;
    if (piece[i] == '-') ++i;
    bool digits = false, point = false;
    for (; i < piece.size(); ++i) {
        char c = piece[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
}

// UTF-8 text to code page 437, a character at a time as the EDIT copies come back; the
// control bytes stay what they are, since a card of the programs holds its diamond and arrows
// (bytes 4 and 23 to 25) as those bytes.
std::string card_bytes_of(std::string_view file) {
    std::string bytes;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= file.size(); ++i) {
        auto c = i < file.size() ? static_cast<unsigned char>(file[i]) : 0;
        if (i < file.size() && c >= 0x20 && c != 0x7F) continue;
        bytes += utf8_text_to_cp437(file.substr(from, i - from));
        if (i < file.size()) bytes += static_cast<char>(c);
        from = i + 1;
    }
    return bytes;
}

UploadedCard refused(CardRefusal why, std::size_t index = 0, const std::string& line = "") {
    UploadedCard card;
    card.refusal = why;
    card.line = static_cast<int>(index) + 1;
    card.text = cp437_to_utf8(line.substr(0, shown_length));
    return card;
}

}  // namespace

UploadedCard take_uploaded_card(std::string_view file) {
    if (file.substr(0, utf8_mark.size()) == utf8_mark) file.remove_prefix(utf8_mark.size());
    if (file.find('\0') != std::string_view::npos) return refused(CardRefusal::binary);
    std::string bytes = card_bytes_of(file);
    std::vector<std::string> lines = split_text_lines(bytes);
    if (std::all_of(lines.begin(), lines.end(), [](const std::string& l) { return l.empty(); }))
        return refused(CardRefusal::empty);
    // The program part: steps up to a marker line ("#0", "#1"); after 120 steps the next
    // line is the marker, whatever it holds. Then the register values, a comma parting them.
    const std::string keys = step_characters();
    std::size_t i = 0;
    for (; i < lines.size() && i < static_cast<std::size_t>(step_count); ++i) {
        if (!lines[i].empty() && lines[i][0] == '#') break;
        if (!is_step(lines[i], keys)) return refused(CardRefusal::step, i, lines[i]);
    }
    std::size_t values = 0;
    for (++i; i < lines.size(); ++i) {
        std::size_t from = 0;
        for (;;) {
            std::size_t comma = lines[i].find(',', from);
            std::string piece =
                lines[i].substr(from, comma == std::string::npos ? comma : comma - from);
            if (values == register_values) {
                if (!lines[i].empty()) return refused(CardRefusal::too_many, i, lines[i]);
            } else if (!is_value(piece)) {
                return refused(CardRefusal::value, i, lines[i]);
            } else {
                ++values;
            }
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
    }
    UploadedCard card;
    card.bytes = std::move(bytes);
    return card;
}

const char* card_refusal_name(CardRefusal refusal) {
    switch (refusal) {
        case CardRefusal::none:
            return "";
        case CardRefusal::empty:
            return "empty";
        case CardRefusal::binary:
            return "binary";
        case CardRefusal::step:
            return "step";
        case CardRefusal::value:
            return "value";
        case CardRefusal::too_many:
            return "too-many";
    }
    return "";
}

}  // namespace lumo
