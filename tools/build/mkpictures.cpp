// mkpictures: builds a screen picture file and, for the machine, the screen map, from a
// readable text source.
//
//   mkpictures SOURCE.pic OUT.bld [OUT.asc]
//
// A source is UTF-8 text made of directives and layers of 25 lines:
//   # comment                       (outside a layer only)
//   @colour X FG BG [what]          legend: the letter X stands for attribute BG*16+FG
//   @text                           25 lines of at most 80 glyphs, padded with blanks
//   @colours                        25 lines of 1 to 80 legend letters; a shorter line
//                                   repeats its last letter to column 80
//   @map                            25 lines of at most 80 glyphs (key characters), padded
//                                   with blanks; needed when OUT.asc is asked for
// Glyphs become code-page-437 bytes through the same table the terminal uses, so what the
// source shows is what the screen shows. Any fault names the file and line and no output
// is written.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cp437.hpp"

namespace {

constexpr int rows = 25;
constexpr int columns = 80;

struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Layer {
    bool present = false;
    std::vector<std::string> lines;  // code-page-437 bytes, exactly 80 each once complete
};

struct Source {
    std::string path;
    std::map<char, std::uint8_t> legend;
    Layer text, colours, map;
};

[[noreturn]] void fail(const Source& src, int line, const std::string& message) {
    throw SourceError(src.path + ":" + std::to_string(line) + ": " + message);
}

std::string to_cp437(const Source& src, int line, const std::string& utf8) {
    try {
        return lumo::utf8_to_cp437(utf8);
    } catch (const std::invalid_argument& e) {
        fail(src, line, e.what());
    }
}

int parse_colour(const Source& src, int line, const std::string& word) {
    std::size_t used = 0;
    int value = -1;
    try {
        value = std::stoi(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != word.size() || value < 0 || value > 15)
        fail(src, line, "colour '" + word + "' is not a number from 0 to 15");
    return value;
}

void add_legend_entry(Source& src, int line, const std::string& rest) {
    std::istringstream words(rest);
    std::string letter, fg, bg;
    words >> letter >> fg >> bg;
    if (letter.size() != 1 || letter[0] <= ' ' || letter[0] > '~')
        fail(src, line, "@colour needs one printable ASCII letter, then foreground and background");
    if (src.legend.count(letter[0])) fail(src, line, "colour letter '" + letter + "' given twice");
    int f = parse_colour(src, line, fg);
    int b = parse_colour(src, line, bg);
    src.legend[letter[0]] = static_cast<std::uint8_t>(b * 16 + f);
}

// One line of a glyph layer: at most 80 glyphs, padded with blanks.
std::string glyph_row(const Source& src, int line, const std::string& utf8) {
    std::string bytes = to_cp437(src, line, utf8);
    if (bytes.size() > columns)
        fail(src, line, "line has " + std::to_string(bytes.size()) + " characters, at most 80");
    bytes.resize(columns, ' ');
    return bytes;
}

// One line of the colour layer, turned into attribute bytes.
std::string colour_row(const Source& src, int line, const std::string& letters) {
    if (letters.empty()) fail(src, line, "empty colour line (give at least one letter)");
    if (letters.size() > columns)
        fail(src, line,
             "colour line has " + std::to_string(letters.size()) + " letters, at most 80");
    std::string attributes;
    for (char c : letters) {
        auto it = src.legend.find(c);
        if (it == src.legend.end())
            fail(src, line, std::string("colour letter '") + c + "' has no @colour entry");
        attributes += static_cast<char>(it->second);
    }
    attributes.resize(columns, attributes.back());
    return attributes;
}

Source read_source(const std::string& path) {
    Source src;
    src.path = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError(path + ": cannot be read");
    Layer* layer = nullptr;
    std::string kind;
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (layer) {
            if (kind == "colours")
                layer->lines.push_back(colour_row(src, number, raw));
            else
                layer->lines.push_back(glyph_row(src, number, raw));
            if (static_cast<int>(layer->lines.size()) == rows) layer = nullptr;
            continue;
        }
        if (raw.empty() || raw[0] == '#') continue;
        if (raw.rfind("@colour ", 0) == 0) {
            add_legend_entry(src, number, raw.substr(8));
            continue;
        }
        if (raw == "@text" || raw == "@colours" || raw == "@map") {
            kind = raw.substr(1);
            layer = kind == "text" ? &src.text : kind == "colours" ? &src.colours : &src.map;
            if (layer->present) fail(src, number, raw + " given twice");
            layer->present = true;
            continue;
        }
        fail(src, number, "expected @colour, @text, @colours, @map or a # comment");
    }
    if (layer)
        fail(src, number,
             "@" + kind + " ends after " + std::to_string(layer->lines.size()) +
                 " lines, 25 are needed");
    if (!src.text.present) fail(src, number, "no @text layer");
    if (!src.colours.present) fail(src, number, "no @colours layer");
    return src;
}

std::string picture_bytes(const Source& src) {
    std::string out = {'\xFD', '\x00', '\xB8', '\x00', '\x00', '\xA0', '\x0F'};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            out += src.text.lines[r][c];
            out += src.colours.lines[r][c];
        }
    return out;
}

std::string map_bytes(const Source& src) {
    std::string out;
    for (const std::string& line : src.map.lines) out += line + "\r\n";
    return out;
}

// Writes through a temporary name so that a failed build never leaves half a file.
void write_file(const std::string& path, const std::string& bytes) {
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw SourceError(path + ": cannot be written");
    }
    std::filesystem::rename(temporary, path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: mkpictures SOURCE.pic OUT.bld [OUT.asc]\n";
        return 2;
    }
    try {
        Source src = read_source(argv[1]);
        std::optional<std::string> map;
        if (argc == 4) {
            if (!src.map.present) throw SourceError(src.path + ": no @map layer for " + argv[3]);
            map = map_bytes(src);
        }
        write_file(argv[2], picture_bytes(src));
        if (map) write_file(argv[3], *map);
    } catch (const std::exception& e) {
        std::cerr << "mkpictures: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
