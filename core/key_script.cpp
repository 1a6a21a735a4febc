// Parsing the lumokeys script, one item at a time.
#include "core/key_script.hpp"

#include <cstdlib>

#include "platform/cp437.hpp"
#include "platform/platform.hpp"

namespace lumo {

namespace {

// Reads a script held as one UTF-8 string and turns it into items as they are asked for. peek()
// parses one item ahead and keeps it, next() hands that item over, and both go through parse(),
// which skips white space and then reads either one braced item or one character. The position
// only moves forward, so an error late in the script shows up only when reading reaches it.
bool is_white(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

struct NamedKey {
    const char* name;
    // A std::string, since the two-byte keys start with a zero byte that would end a C string.
    std::string key;
};
const NamedKey named_keys[] = {
    {"enter", "\r"},
    {"esc", "\x1b"},
    {"bs", "\x08"},
    {"left", two_byte_key(scan_left)},
    {"right", two_byte_key(scan_right)},
    {"up", two_byte_key(scan_up)},
    {"down", two_byte_key(scan_down)},
    {"ins", two_byte_key(scan_ins)},
    {"del", two_byte_key(scan_del)},
    {"end", two_byte_key(scan_end)},
    {"home", two_byte_key(scan_home)},
    {"pgup", two_byte_key(scan_page_up)},
    {"pgdn", two_byte_key(scan_page_down)},
};

// The items parse_braced reads itself, besides the named keys.
const char* const own_items[] = {"sp", "empty", "rclick", "state", "pc", "limit", "click"};

// The whole text must be the number: "12x" stops strtoll at the x and is refused. Empty text needs
// its own test, because there the end pointer already stands on the terminator.
long long parse_number(const std::string& text, const std::string& item) {
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0') throw ScriptError{"not a number in {" + item + "}"};
    return v;
}

// The conversion's exception becomes a ScriptError, which fault recovery does not catch as a
// std::exception.
std::string to_cp437(const std::string& utf8) {
    try {
        return utf8_to_cp437(utf8);
    } catch (const std::exception& e) {
        throw ScriptError{std::string("no key for the text: ") + e.what()};
    }
}

}  // namespace

// Only the first blank splits the body, so {pc 1 2} gives the word "pc" and the text "1 2", inner
// blank kept.
ScriptItem KeyScript::parse_braced(const std::string& body) {
    ScriptItem item;
    auto blank = body.find(' ');
    std::string word = body.substr(0, blank);
    std::string rest = blank == std::string::npos ? "" : body.substr(blank + 1);
    if (word == "sp" && rest.empty()) {
        item.text = " ";
    } else if (word == "empty" && rest.empty()) {
        item.text = "";
    } else if (word == "rclick" && rest.empty()) {
        item.kind = ScriptItem::right_click;
    } else if (word == "state" && rest.empty()) {
        item.kind = ScriptItem::state;
    } else if (word == "pc") {
        item.kind = ScriptItem::pc_keys;
        item.text = to_cp437(rest);
    } else if (word == "limit") {
        item.kind = ScriptItem::limit;
        item.number = parse_number(rest, body);
        if (item.number < 0) throw ScriptError{"a negative limit in {" + body + "}"};
    } else if (word == "click") {
        item.kind = ScriptItem::click;
        // For {click 3 40} the rest is "3 40": the gap at index 1 gives row 3 and column 40, both
        // counted from 1.
        auto gap = rest.find(' ');
        if (gap == std::string::npos) throw ScriptError{"{click} needs a row and a column"};
        item.row = static_cast<int>(parse_number(rest.substr(0, gap), body));
        item.col = static_cast<int>(parse_number(rest.substr(gap + 1), body));
        if (item.row < 1 || item.row > screen_rows || item.col < 1 || item.col > screen_cols)
            throw ScriptError{"a click outside the screen: {" + body + "}"};
    } else {
        for (const auto& k : named_keys) {
            if (word == k.name && rest.empty()) {
                item.kind = ScriptItem::pc_keys;
                item.text = k.key;
                item.one_key = true;
                return item;
            }
        }
        throw ScriptError{"unknown item {" + body + "}"};
    }
    return item;
}

std::optional<ScriptItem> KeyScript::parse() {
    while (pos_ < text_.size() && is_white(text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) return std::nullopt;
    if (text_[pos_] == '{') {
        // The first } closes the item, so {pc } cannot carry a } in its text.
        auto close = text_.find('}', pos_);
        if (close == std::string::npos) throw ScriptError{"a { without its }"};
        std::string body = text_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        return parse_braced(body);
    }
    // Nothing else in this branch moves pos_; decode_utf8 has to step it past the character.
    auto cp = decode_utf8(text_, pos_);
    if (!cp) throw ScriptError{"malformed UTF-8 in the script"};
    auto byte = cp437_from_code_point(*cp);
    if (!byte) {
        std::string glyph;
        append_utf8(glyph, *cp);
        throw ScriptError{"no key for the character " + glyph};
    }
    ScriptItem item;
    item.text = std::string(1, static_cast<char>(*byte));
    return item;
}

// own_items is kept by hand: a word added to parse_braced must be added there too.
std::vector<std::string> script_item_words() {
    std::vector<std::string> words(std::begin(own_items), std::end(own_items));
    for (const auto& k : named_keys) words.push_back(k.name);
    return words;
}

const std::optional<ScriptItem>& KeyScript::peek() {
    if (!has_peeked_) {
        peeked_ = parse();
        has_peeked_ = true;
    }
    return peeked_;
}

std::optional<ScriptItem> KeyScript::next() {
    peek();
    // Cleared so that the following peek() parses afresh; a reference got from peek() no longer
    // shows the item after this.
    has_peeked_ = false;
    return std::move(peeked_);
}

}  // namespace lumo
