// A program shared by link: the program memory and the registers D/ to F, as a full card
// holds them, packed into the text after "#" of the page's address (it never reaches a
// server). The page script calls these while the calculator waits.
//
//   "1." + base64url of the card's lines, each ended by LF
//
// "1" is the version of the packing: a later page that packs otherwise gives its links
// another, and a link of an unknown version is refused, not misread. A link comes from
// anyone, so it is held to what a card written by the machine looks like before the machine
// takes it (as reading a card would: steps, marker, the free registers), and nothing of the
// machine changes unless all of it is good.
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card_format.hpp"
#include "core/machine.hpp"
#include "platform/file_lines.hpp"
#include "web/page_machine.hpp"

namespace lumo {

namespace {

constexpr std::string_view share_version = "1.";
// A full card is at most 120 steps, the marker and six registers of at most 24 characters.
constexpr std::size_t most_card_bytes = 120 * 5 + 4 + 6 * 26;
constexpr std::size_t most_code_length = share_version.size() + (most_card_bytes * 4 + 2) / 3;
constexpr std::size_t most_step_length = 4;  // "C//V": the buffer is stored as keyed
constexpr int most_register_digits = 22;

constexpr char base64url[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string answer;  // the text last handed to the page, valid until the next call

const char* hand_over(std::string text) {
    answer = std::move(text);
    return answer.c_str();
}

std::string encode(std::string_view bytes) {
    std::string out;
    unsigned bits = 0;
    int held = 0;
    for (unsigned char c : bytes) {
        bits = (bits << 8) | c, held += 8;
        while (held >= 6) out += base64url[(bits >> (held -= 6)) & 63];
    }
    if (held > 0) out += base64url[(bits << (6 - held)) & 63];
    return out;
}

// False for a character outside the alphabet or a length no encoding gives.
bool decode(std::string_view text, std::string& bytes) {
    if (text.size() % 4 == 1) return false;
    unsigned bits = 0;
    int held = 0;
    for (char c : text) {
        const char* at = std::char_traits<char>::find(base64url, 64, c);
        if (!at) return false;
        bits = (bits << 6) | static_cast<unsigned>(at - base64url), held += 6;
        if (held >= 8) bytes += static_cast<char>((bits >> (held -= 8)) & 0xFF);
    }
    return true;
}

// The characters a keyed step can hold: the register letters and M, the jump and stop
// letters, the slash and the operations (+ - x * ÷ √ ↓ ↑ ↨ ♦ in code page 437).
bool is_step_character(char c) {
    static constexpr std::string_view allowed = "ABCDEFMRSVWYZ/+-x*\x04\x17\x18\x19\xF6\xFB";
    return allowed.find(c) != std::string_view::npos;
}

bool is_step(const std::string& line) {
    if (line.size() > most_step_length) return false;
    for (char c : line)
        if (!is_step_character(c)) return false;
    return true;
}

// A register's text as the machine keeps it: a blank, a sign or nothing, then digits with at
// most one point (a lone blank or sign is what the entry leaves in M after "N" or "b").
bool is_register_value(const std::string& v) {
    std::size_t at = !v.empty() && (v[0] == ' ' || v[0] == '-' || v[0] == '+') ? 1 : 0;
    int digits = 0;
    bool point = false;
    for (; at < v.size(); ++at) {
        if (v[at] >= '0' && v[at] <= '9') {
            ++digits;
        } else if (v[at] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits <= most_register_digits;
}

// "" when the card's lines are a full card as the machine writes one, else what is wrong.
std::string card_problem(const std::vector<std::string>& lines) {
    std::size_t n = 0;
    for (; n < lines.size() && (lines[n].empty() || lines[n][0] != '#'); ++n) {
        if (n == static_cast<std::size_t>(step_count)) return "damaged";
        if (lines[n].empty() || !is_step(lines[n])) return "step " + std::to_string(n + 1);
    }
    if (n == lines.size() || (lines[n] != "#0" && lines[n] != "#1")) return "damaged";
    if (lines.size() - n - 1 > 6) return "damaged";
    for (std::size_t r = n + 1; r < lines.size(); ++r)
        if (!is_register_value(lines[r])) return "register";
    return "";
}

// The machine the page runs is not const: page_machine() hands it out read only to the
// exports that only look at it.
Machine* machine_to_change() {
    return const_cast<Machine*>(page_machine());
}

}  // namespace

}  // namespace lumo

// The code of the program in memory, "" before the machine has started.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lumo_page_share_code() {
    const lumo::Machine* m = lumo::page_machine();
    if (!m) return lumo::hand_over("");
    std::string card = lumo::compose_card(*m, false).bytes, lines;
    for (char c : card)
        if (c != '\r') lines += c;
    return lumo::hand_over(std::string(lumo::share_version) + lumo::encode(lines));
}

// The program of a code read into the machine as a full card is read: "" when it is, else
// why not: "version" (a code of another version), "damaged", "step N" (step N is no step),
// "register" (a register line is no number), "not-started".
extern "C" EMSCRIPTEN_KEEPALIVE const char* lumo_page_take_share_code(const char* code) {
    using namespace lumo;
    Machine* m = machine_to_change();
    if (!m) return hand_over("not-started");
    std::string_view text(code);
    if (!text.starts_with(share_version)) return hand_over("version");
    text.remove_prefix(share_version.size());
    std::string bytes;
    if (text.size() > most_code_length || !decode(text, bytes)) return hand_over("damaged");
    std::vector<std::string> lines = split_text_lines(bytes);
    if (std::string problem = card_problem(lines); !problem.empty()) return hand_over(problem);
    // Taken apart whole as the card dialog reads a card, so that a damaged code changes
    // nothing.
    put_card(*m, take_card(lines, false));
    return hand_over("");
}
