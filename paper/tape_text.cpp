#include "paper/tape_text.hpp"

#include "platform/cp437.hpp"

namespace lumo {

void TapeTextConverter::convert(std::string_view bytes, std::string& out) {
    std::size_t from = 0;
    if (held_cr_ && !bytes.empty()) {
        if (bytes[0] != '\n') out += '\r';
        held_cr_ = false;
    }
    while (from < bytes.size()) {
        std::size_t cr = bytes.find('\r', from);
        if (cr == std::string_view::npos) cr = bytes.size();
        out += cp437_text_to_utf8(bytes.substr(from, cr - from));
        if (cr == bytes.size()) break;
        if (cr + 1 == bytes.size()) {
            held_cr_ = true;  // the LF may come with the next chunk
        } else if (bytes[cr + 1] != '\n') {
            out += '\r';
        }
        from = cr + 1;
    }
}

void TapeTextConverter::finish(std::string& out) {
    if (held_cr_) out += '\r';
    held_cr_ = false;
}

bool TapeLineReader::next(std::string& line) {
    line.clear();
    int c = std::getc(f_);
    if (c == EOF) return false;
    // One byte past the width is kept, so that a CR there is still seen as the line's end.
    for (; c != EOF && c != '\n'; c = std::getc(f_))
        if (line.size() <= tape_columns) line += static_cast<char>(c);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > tape_columns) line.resize(tape_columns);
    return true;
}

std::string tape_line_utf8(std::string_view cp437_line) {
    return cp437_to_utf8(cp437_line.substr(0, tape_columns));
}

}  // namespace lumo
