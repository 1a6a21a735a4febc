// The translator: any lumo.tbl and any listing, read back from files by the translator's
// bounded reader, each line prepared as lumobas prepares it,
// through convert_constants and translate_line. Every listing line gives one output line:
// itself when it begins with ":", the replacement of the first table line with its key, or
// the not-found text with its number on the screen, inside the screen.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "platform/platform.hpp"
#include "translator/constants.hpp"
#include "translator/listing.hpp"
#include "translator/screen_sink.hpp"
#include "translator/text_files.hpp"
#include "translator/translate.hpp"

namespace {

// A screen that only checks where texts go.
class CheckingSink : public lumo::ScreenSink {
  public:
    int shown = 0;
    void draw_screen() override {}
    std::string ask(const std::string&) override { return ""; }
    void show(int row, int col, const std::string& text) override {
        FUZZ_CHECK(row >= 1 && row <= lumo::screen_rows);
        FUZZ_CHECK(col >= 1 && col + static_cast<int>(text.size()) - 1 <= lumo::screen_cols);
        ++shown;
    }
    void blank(int, int, int) override {}
    void file_not_found() override {}
    void fail() override {}
    void clear() override {}
};

// The table line a listing line takes: columns 1 to 7, trailing blanks dropped, equal to it.
const std::string* table_line_for(const std::vector<std::string>& table, const std::string& line) {
    for (const std::string& t : table) {
        std::string key = t.substr(0, 7);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        if (key == line) return &t;
    }
    return nullptr;
}

// ":M# =" and a number as the dialect writes it: a blank or "-", digits with at most one
// point, no trailing zeros after it, no exponent.
bool is_constant_line(const std::string& line) {
    const std::string head = ":M# =";
    if (line.rfind(head, 0) != 0 || line.size() < head.size() + 2) return false;
    std::string value = line.substr(head.size() + 1);
    char sign = line[head.size()];
    if (sign != ' ' && sign != '-') return false;
    if (value.find_first_not_of("0123456789.") != std::string::npos) return false;
    std::size_t point = value.find('.');
    if (point == std::string::npos) return true;
    return value.find('.', point + 1) == std::string::npos && value.back() != '0' &&
           value.back() != '.';
}

void check_translation(std::vector<std::string> table, std::vector<std::string> listing) {
    lumo::DigitSlots slots;
    std::vector<std::string> before = listing;
    bool constants_ok = lumo::convert_constants(listing, slots);
    FUZZ_CHECK(listing.size() == before.size());
    for (std::size_t i = 0; i < listing.size(); ++i) {
        if (listing[i] == before[i]) continue;
        FUZZ_CHECK(before[i] != ":" || listing[i] == ":");  // only constant lines change
        FUZZ_CHECK(listing[i] == ":" || is_constant_line(listing[i]));
    }
    if (!constants_ok) return;  // lumobas writes "Errore di costante" and stops
    for (const std::string& line : listing) FUZZ_CHECK(line != "A/\x18");

    lumo::Translation t;
    t.table = std::move(table);
    t.listing = listing;
    CheckingSink screen;
    std::ostringstream out;
    int i = 1;
    for (; i <= static_cast<int>(listing.size()); ++i) {
        std::size_t written = out.str().size();
        if (!lumo::translate_line(t, i, out, screen)) break;
        const std::string& line = listing[static_cast<std::size_t>(i - 1)];
        std::string expected;
        if (!line.empty() && line[0] == ':') {
            expected = line;
        } else if (const std::string* found = table_line_for(t.table, line)) {
            expected = found->size() > 7 ? found->substr(7) : "";
        } else {
            expected = lumo::not_found_text;
        }
        FUZZ_CHECK(out.str().substr(written) == expected + "\r\n");
    }
    FUZZ_CHECK(t.error_count == screen.shown);
    // Only the numbers that no longer fit on the screen stop the translation.
    if (i <= static_cast<int>(listing.size())) FUZZ_CHECK(t.error_count == 18 * 19);
}

// The lines read_text_lines must give for a file's bytes: LF ends a line, a CR before it is
// dropped, a last line without its end counts; 1 KiB of a line and 8192 lines are kept, and
// `cut` says whether anything was left out.
std::vector<std::string> lines_within_bounds(const std::string& bytes, bool& cut) {
    std::vector<std::string> lines;
    cut = false;
    std::size_t start = 0;
    while (start < bytes.size()) {
        if (lines.size() == lumo::max_text_lines) {
            cut = true;
            break;
        }
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line =
            bytes.substr(start, std::min(end - start, lumo::max_text_line_bytes + 1));
        if (end - start > lumo::max_text_line_bytes + 1) cut = true;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > lumo::max_text_line_bytes)
            line.resize(lumo::max_text_line_bytes), cut = true;
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// A file of these bytes read back by the translator's reader.
std::vector<std::string> read_back(const char* name, const std::string& bytes) {
    static const std::filesystem::path folder = lumo::fuzz::work_folder("lumo_fuzz_translator");
    std::filesystem::path file = folder / name;
    lumo::fuzz::write_bytes(file, bytes);
    bool cut = false, expected_cut = false;
    auto lines = lumo::read_text_lines(file.string(), &cut);
    FUZZ_CHECK(lines.has_value());
    FUZZ_CHECK(*lines == lines_within_bounds(bytes, expected_cut));
    FUZZ_CHECK(cut == expected_cut);
    return *lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lumo::fuzz::ByteReader in(data, size);
    std::uint8_t repeat = in.byte();
    std::size_t table_size = static_cast<std::size_t>(in.range(0, 65535));
    std::string table_bytes = in.take(table_size), listing_bytes = in.rest();
    // Now and then a long file made of the listing repeated, for the bounds of the reader.
    if (repeat >= 240 && !listing_bytes.empty()) {
        std::string big;
        for (int i = 0; i < 64 * (repeat - 239) && big.size() < 256 * 1024; ++i)
            big += listing_bytes;
        read_back("big.lst", big);
        return 0;
    }
    std::vector<std::string> table = read_back("lumo.tbl", table_bytes);
    std::vector<std::string> lines = read_back("listing.lst", listing_bytes);
    if (!lines.empty()) lumo::drop_utf8_mark(lines.front());
    std::vector<std::string> listing;
    for (const std::string& line : lines)
        listing.push_back(lumo::listing_line_bytes(lumo::prepare_listing_line(line)));
    check_translation(std::move(table), std::move(listing));
    return 0;
}
