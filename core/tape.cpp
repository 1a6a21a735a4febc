// The paper tape: lines on the screen strip (screen/screen_positions.hpp) and in lumo.prn, and
// the fixed number layout that both the tape and the results in A use.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/core.hpp"
#include "decimal/decimal.hpp"
#include "decimal/small_moves.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

constexpr std::uint8_t paper = 7;

// Split registers print as a lower-case letter where the slash was: "B/+" shows as " b+".
// Done in place on the placed line, which a run prints on every "♦".
void split_notation(char* line, std::size_t length) {
    bool ends_blank_print = length >= 3 && std::memcmp(line + length - 3, " /\x04", 3) == 0;
    auto slash = static_cast<std::size_t>(std::find(line, line + length, '/') - line);
    if (slash == length || ends_blank_print || slash == 0) return;
    line[slash] = static_cast<char>(std::tolower(static_cast<unsigned char>(line[slash - 1])));
    line[slash - 1] = ' ';
}

// Each row of the strip takes the cells of the row below; the bottom row becomes blanks in
// the ink. The strip's rows are contiguous in screen memory, so a row moves in one copy.
void scroll_tape(Platform& pf, std::uint8_t attr) {
    constexpr std::size_t row_bytes = 2 * tape_width;
    for (int row = tape_top_row; row < tape_bottom_row; ++row)
        std::memmove(&pf.video[Platform::offset(row, tape_left_col)],
                     &pf.video[Platform::offset(row + 1, tape_left_col)], row_bytes);
    std::uint8_t* bottom = &pf.video[Platform::offset(tape_bottom_row, tape_left_col)];
    for (std::size_t i = 0; i < row_bytes; i += 2) bottom[i] = ' ', bottom[i + 1] = attr;
}

}  // namespace

std::string place_left(const std::string& text) {
    std::string line = text.substr(0, tape_width);
    line.resize(tape_width, ' ');
    return line;
}

std::string with_instruction(const std::string& field, const std::string& instruction) {
    std::size_t gap = instruction.size() < 4 ? 4 - instruction.size() : 0;
    // Sized once, so that building the line allocates at most once.
    std::string line;
    line.reserve(field.size() + gap + instruction.size());
    line.append(field).append(gap, ' ').append(instruction);
    return line;
}

void put_on_tape(Machine& m, const std::string& line, bool continue_line, int ink) {
    // The line as place_left lays it out, then CR LF for the file, all on the stack.
    constexpr auto width = static_cast<std::size_t>(tape_width);
    char shown[width + 2];
    std::size_t kept = std::min(line.size(), width);
    std::memcpy(shown, line.data(), kept);
    std::memset(shown + kept, ' ', width - kept);
    split_notation(shown, width);
    Platform& pf = *m.pf;
    pf.color(ink, paper);
    if (!continue_line) scroll_tape(pf, pf.current_attr());
    print_at(pf, tape_bottom_row, tape_left_col, std::string_view(shown, width));
    if (pf.events) pf.events->tape_line(std::string_view(shown, width), ink == ink_red);
    if (ink != ink_red && m.print_file) {
        // Written through at every line, also during a run, so that a killed program loses
        // nothing printed.
        std::memcpy(shown + width, "\r\n", 2);
        append_to_file(m, m.print_file, std::string_view(shown, width + 2), true);
    }
    if (ink != ink_red && pf.printed_line) [[unlikely]]
        pf.printed_line(std::string_view(shown, width));
    pf.color(7, 0);
}

void print_tape_line(Machine& m, const std::string& text) {
    // place_left, into the line's own storage: no new text on every "♦" of a run.
    m.tape_line.assign(text, 0, tape_width);
    m.tape_line.resize(tape_width, ' ');
    put_on_tape(m, m.tape_line, false, ink_black);
}

namespace {

using dec_detail::copy_small;
using dec_detail::zeros_small;

// The layout with or without the blanks that right-align it in its integer positions, into
// `out` (reusing its storage): a run lays out a result on every arithmetic step. It is made
// in place at its full 24 characters with fixed-size moves, the fraction's zeros laid down
// first and its digits over them.
[[gnu::always_inline]] inline void layout(Machine& m, std::string& number, bool padded,
                                          std::string& out) {
    dec_format(number);
    const LayoutPattern& pattern = m.layout_pattern;
    auto integer_positions = static_cast<std::size_t>(pattern.integer_positions);
    int d = pattern.decimals;
    // Found in a plain loop: the text is short.
    const char* text = number.data();
    std::size_t size = number.size(), point = 0;
    while (point < size && text[point] != '.') ++point;
    std::size_t integer_length = point;
    if (integer_length > integer_positions) {
        out.assign(1, '%');
        return;
    }
    out.resize(24);
    char* at = out.data();
    std::memset(at, ' ', 24);
    std::size_t lead = integer_positions - integer_length;
    copy_small(at + lead, number.data(), integer_length);
    if (d > 0) {
        // The fraction is cut, never rounded, and filled with zeros.
        char* fraction = at + integer_positions + 1;
        fraction[-1] = '.';
        auto decimals = static_cast<std::size_t>(d);
        zeros_small(fraction, decimals);
        if (point < number.size())
            copy_small(fraction, number.data() + point + 1,
                       std::min(number.size() - point - 1, decimals));
    }
    if (!padded) out.erase(0, lead);
}

}  // namespace

std::string number_layout(Machine& m, std::string& number) {
    std::string out;
    layout(m, number, true, out);
    return out;
}

void number_layout_into(Machine& m, std::string& number, std::string& out) {
    layout(m, number, true, out);
}

std::string unpadded_number_layout(Machine& m, std::string& number) {
    std::string out;
    layout(m, number, false, out);
    out.erase(0, std::min(out.find_first_not_of(' '), out.size()));
    return out;
}

}  // namespace lumo
