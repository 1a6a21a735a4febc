// mkcards: builds the example cards and the card index of the machine folder from their
// readable sources.
//
//   mkcards card SOURCE.card OUT      a program card, byte for byte as the card dialog writes it
//   mkcards text SOURCE.txt OUT       a text file of the machine: code page 437, CR LF ends
//
// A card source is UTF-8 text, one step per line in step notation, glyphs as the machine
// shows them (♦ ↨ ↑ ↓ ÷ √). "'" begins a comment that runs to the end of the line; blanks
// around a step and lines left empty are skipped. Before the first step stands "@full" (the
// steps begin at step 1; the card gets its marker line and the registers D/ to F as "0")
// or "@half" (the steps begin at step 72; the card holds steps 72 to 120). Any fault names
// the file and line and no output is written.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "cards/card_format.hpp"
#include "platform/cp437.hpp"
#include "platform/files.hpp"

namespace {

struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Located {
    std::string path;
    int line = 0;
    [[noreturn]] void fail(const std::string& message) const {
        throw SourceError(path + ":" + std::to_string(line) + ": " + message);
    }
};

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string to_cp437(const Located& at, const std::string& utf8) {
    try {
        return lumo::utf8_to_cp437(utf8);
    } catch (const std::invalid_argument& e) {
        at.fail(e.what());
    }
}

// Reads the source's lines, a CR before the LF dropped.
template <typename Each>
void for_each_line(const std::string& path, Each each) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError(path + ": cannot be read");
    Located at{path, 0};
    for (std::string raw; std::getline(in, raw);) {
        ++at.line;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        each(at, raw);
    }
}

// A step as a card holds it: one to three characters, none of them a blank, and no "#" in
// front, which would end the program on the card.
void check_step(const Located& at, const std::string& step) {
    if (step.size() > 3)
        at.fail("step '" + lumo::cp437_to_utf8(step) + "' has more than three characters");
    if (step.find_first_of(" \t") != std::string::npos)
        at.fail("step '" + lumo::cp437_to_utf8(step) + "' holds a blank");
    if (step[0] == '#') at.fail("a step cannot begin with '#'");
}

std::string card_bytes(const std::string& path) {
    lumo::Machine m;
    enum { unknown, full, half } kind = unknown;
    int next_step = 0;
    for_each_line(path, [&](const Located& at, const std::string& raw) {
        const std::string text = trimmed(raw.substr(0, raw.find('\'')));
        if (text.empty()) return;
        if (text == "@full" || text == "@half") {
            if (kind != unknown) at.fail("the card kind is given twice");
            kind = text == "@full" ? full : half;
            next_step = kind == full ? 1 : lumo::second_half_first_step;
            return;
        }
        if (text[0] == '@') at.fail("unknown directive " + text + " (@full or @half)");
        if (kind == unknown) at.fail("@full or @half must come before the first step");
        if (next_step > lumo::step_count) at.fail("more steps than the card holds (step 120)");
        const std::string step = to_cp437(at, text);
        check_step(at, step);
        lumo::set_step(m, next_step++, step);
    });
    if (kind == unknown) throw SourceError(path + ": no @full or @half line");
    return lumo::compose_card(m, kind == half).bytes;
}

std::string text_bytes(const std::string& path) {
    std::string bytes;
    for_each_line(path, [&](const Located& at, const std::string& raw) {
        bytes += to_cp437(at, raw) + "\r\n";
    });
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 4 ? argv[1] : "";
    if (mode != "card" && mode != "text") {
        std::cerr << "usage: mkcards card SOURCE.card OUT | mkcards text SOURCE.txt OUT\n";
        return 2;
    }
    try {
        const std::string bytes = mode == "card" ? card_bytes(argv[2]) : text_bytes(argv[2]);
        if (!lumo::replace_file(argv[3], bytes))
            throw SourceError(std::string(argv[3]) +
                              ": cannot be written: " + std::strerror(errno));
    } catch (const std::exception& e) {
        std::cerr << "mkcards: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
