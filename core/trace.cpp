// The step trace in lumodbg.prn: one 94-character line per step entered during a run, with
// A, M and R as they stand before the step executes. Written on every step of a run, so the
// parts of a line are kept from line to line and rebuilt only when what they show changes:
// each register's field, each step's opening (number, arrow, step text). The lines gather in
// a private block of whole lines that goes to the file when it is full, when the run stops
// and before the file is closed.
//
//   "  2 --> +     " + A in 25 + M in 25 + R in 30 + CR LF    (96 bytes)
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/core.hpp"
#include "core/run.hpp"
#include "decimal/small_moves.hpp"

namespace lumo {

namespace {

constexpr std::size_t step_number_width = 3, step_width = 4, a_width = 25, m_width = 25,
                      r_width = 30;
constexpr std::size_t opening_length = step_number_width + 5 + step_width + 2;
constexpr std::size_t trace_line_length = opening_length + a_width + m_width + r_width;
constexpr std::size_t trace_line_bytes = trace_line_length + 2;
static_assert(opening_length == TraceCache::opening_length);
constexpr std::size_t block_bytes = 64 * 1024;

using dec_detail::copy_small;
using dec_detail::same_small;

// Blanks off both ends (plain loops: find_first_not_of looks for each character in turn).
std::string_view trimmed(std::string_view text) {
    std::size_t first = 0, end = text.size();
    while (first < end && text[first] == ' ') ++first;
    while (end > first && text[end - 1] == ' ') --end;
    return text.substr(first, end - first);
}

// The rules of right_align and left_align: trimmed, then a longer text keeps its last
// (right) or first (left) characters. The place is all blanks beforehand, so only the text
// itself is copied.
void put_right(char* out, std::string_view text, std::size_t width) {
    std::string_view t = trimmed(text);
    if (t.size() > width) t = t.substr(t.size() - width);
    copy_small(out + width - t.size(), t.data(), t.size());
}

void put_left(char* out, std::string_view text, std::size_t width) {
    std::string_view t = trimmed(text).substr(0, width);
    if (!t.empty()) std::memcpy(out, t.data(), t.size());
}

// The step number right-aligned in three positions (numbers past them keep their last
// digits), " --> ", the step text left-aligned in four, two blanks.
void build_opening(char* out, int step_number, std::string_view step) {
    std::memset(out, ' ', opening_length);
    char number[16];
    auto digits = std::to_chars(number, number + sizeof number, step_number).ptr;
    put_right(out, std::string_view(number, static_cast<std::size_t>(digits - number)),
              step_number_width);
    std::memcpy(out + step_number_width, " --> ", 5);
    put_left(out + step_number_width + 5, step, step_width);
}

// The opening of the current step, built once for each step while program memory stays as
// it is: a write to it (a new generation) forgets them all.
const char* opening(Machine& m) {
    TraceCache& t = m.run->trace;
    if (t.openings_generation != m.steps.generation()) {
        t.opening_built.fill(false);
        t.openings_generation = m.steps.generation();
    }
    int n = m.step_pointer;
    bool kept = n >= 0 && n <= step_count;
    auto slot = static_cast<std::size_t>(kept ? n : 0);
    if (kept && t.opening_built[slot]) return t.openings[slot].data();
    std::string_view step;  // step 0 names no step
    if (n != 0) step = step_at(m, n);
    build_opening(t.openings[slot].data(), n, step);
    t.opening_built[slot] = kept;
    return t.openings[slot].data();
}

// Whether a register's text is the one a field shows: asked three times a step.
bool same_text(const char* shown, std::size_t shown_length, const std::string& text) {
    return text.size() == shown_length && same_small(text.data(), shown, shown_length);
}

// Blanks over a field of 16 to 32 positions, in two moves that may overlap.
void blank(char* place, std::size_t width) {
    static constexpr char blanks[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    std::memcpy(place, blanks, 16);
    std::memcpy(place + width - 16, blanks, 16);
}

struct RegisterField {
    RegisterIndex reg;
    std::size_t at, width;  // in the registers' part of the line
};
constexpr RegisterField register_fields[] = {
    {reg_a, 0, a_width}, {reg_m, a_width, m_width}, {reg_r, a_width + m_width, r_width}};
static_assert(a_width + m_width + r_width == TraceCache::registers_length);
static_assert(a_width >= 16 && m_width >= 16 && r_width >= 16 && r_width <= 32);

// The registers' part of the line, each field rebuilt only when its register's text is not
// the one it shows.
const char* registers_part(Machine& m) {
    TraceCache& t = m.run->trace;
    for (std::size_t i = 0; i < 3; ++i) {
        const RegisterField& f = register_fields[i];
        const std::string& text = m.reg[f.reg];
        auto& source = t.field_source[i];
        if (t.field_built[i] && same_text(source.data(), t.field_source_length[i], text)) continue;
        char* place = t.registers.data() + f.at;
        blank(place, f.width);
        put_right(place, text, f.width);
        t.field_built[i] = text.size() <= source.size();
        if (t.field_built[i]) copy_small(source.data(), text.data(), text.size());
        t.field_source_length[i] = text.size();
    }
    return t.registers.data();
}

// The line into `out` (at least trace_line_length bytes); returns its end.
char* build_trace_line(Machine& m, char* out) {
    std::memcpy(out, opening(m), opening_length);
    std::memcpy(out + opening_length, registers_part(m), TraceCache::registers_length);
    return out + trace_line_length;
}

}  // namespace

std::string trace_line(Machine& m) {
    char line[trace_line_length];
    return std::string(line, build_trace_line(m, line));
}

void write_trace_line(Machine& m) {
    if (!m.trace_file) return;
    TraceBlock& t = m.trace;
    if (t.block.size() - t.used < trace_line_bytes) {
        hand_over_trace_lines(m);
        if (!m.trace_file) return;  // it failed: the run has stopped
        if (t.block.size() < block_bytes) t.block.resize(block_bytes);
    }
    char* end = build_trace_line(m, t.block.data() + t.used);
    std::memcpy(end, "\r\n", 2);
    t.used += trace_line_bytes;
}

}  // namespace lumo
