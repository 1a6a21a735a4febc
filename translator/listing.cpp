#include "translator/listing.hpp"

#include <optional>

#include "platform/cp437.hpp"

namespace lumo {

namespace {

// One character of well-formed UTF-8 at pos: overlong forms, surrogates and code points
// beyond U+10FFFF are refused, so that cp437 bytes are taken for UTF-8 as rarely as can be.
std::optional<char32_t> strict_utf8_char(const std::string& text, std::size_t& pos) {
    const std::size_t at = pos;
    auto cp = decode_utf8(text, pos);
    if (!cp || *cp > 0x10FFFF || (*cp >= 0xD800 && *cp <= 0xDFFF)) return std::nullopt;
    std::string again;
    append_utf8(again, *cp);
    if (text.compare(at, pos - at, again) != 0) return std::nullopt;
    return cp;
}

}  // namespace

std::string listing_line_bytes(const std::string& line) {
    std::string bytes;
    std::size_t pos = 0;
    while (pos < line.size()) {
        if (static_cast<unsigned char>(line[pos]) < 0x80) {
            bytes += line[pos++];  // ASCII, control bytes 4 and 23 to 25 of a card included
            continue;
        }
        auto cp = strict_utf8_char(line, pos);
        if (!cp) return line;
        auto byte = cp437_from_code_point(*cp);
        if (!byte) return line;
        bytes += static_cast<char>(*byte);
    }
    return bytes;
}

void drop_utf8_mark(std::string& first_line) {
    if (first_line.starts_with("\xEF\xBB\xBF")) first_line.erase(0, 3);
}

std::string prepare_listing_line(const std::string& line) {
    if (!line.empty() && line[0] == '#') return "REM " + line;
    std::string text = line;
    // A line that begins with the quote is all comment and is kept whole.
    std::size_t quote = text.find('\'');
    if (quote != std::string::npos && quote > 0) text.erase(quote);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string output_name(const std::string& typed) {
    std::size_t point = typed.find('.');
    if (point == std::string::npos || point == 0) return typed + ".BAS";
    return typed.substr(0, point) + ".BAS";
}

}  // namespace lumo
