// The step trace in lumodbg.prn: one 94-character line per step entered during a run, with
// A, M and R as they stand before the step executes. Written on every step of a run, so the
// line is built in place, with no text made along the way.
#include <charconv>
#include <cstring>
#include <string_view>

#include "core/core.hpp"

namespace lumo {

namespace {

constexpr std::size_t step_number_width = 3, step_width = 4, a_width = 25, m_width = 25,
                      r_width = 30;
constexpr std::size_t trace_line_length =
    step_number_width + 5 + step_width + 2 + a_width + m_width + r_width;

// Blanks off both ends (plain loops: find_first_not_of looks for each character in turn).
std::string_view trimmed(std::string_view text) {
    std::size_t first = 0, end = text.size();
    while (first < end && text[first] == ' ') ++first;
    while (end > first && text[end - 1] == ' ') --end;
    return text.substr(first, end - first);
}

// The rules of right_align and left_align: trimmed, then a longer text keeps its last
// (right) or first (left) characters. The line is all blanks beforehand, so only the text
// itself is copied.
char* put_right(char* out, std::string_view text, std::size_t width) {
    std::string_view t = trimmed(text);
    if (t.size() > width) t = t.substr(t.size() - width);
    if (!t.empty()) std::memcpy(out + width - t.size(), t.data(), t.size());  // no step: null
    return out + width;
}

char* put_left(char* out, std::string_view text, std::size_t width) {
    std::string_view t = trimmed(text).substr(0, width);
    if (!t.empty()) std::memcpy(out, t.data(), t.size());
    return out + width;
}

char* put(char* out, std::string_view text) {
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// The step number right-aligned in three positions; numbers past them keep their last digits.
char* put_step_number(char* out, int n) {
    char number[16];
    auto digits = std::to_chars(number, number + sizeof number, n).ptr;
    return put_right(out, std::string_view(number, static_cast<std::size_t>(digits - number)),
                     step_number_width);
}

// The line into `out` (at least trace_line_length bytes); returns its end.
char* build_trace_line(Machine& m, char* out) {
    std::string_view step;  // step 0 names no step
    if (m.step_pointer != 0) step = step_at(m, m.step_pointer);
    std::memset(out, ' ', trace_line_length);
    out = put_step_number(out, m.step_pointer);
    out = put(out, " --> ");
    out = put_left(out, step, step_width);
    out += 2;
    out = put_right(out, m.reg[reg_a], a_width);
    out = put_right(out, m.reg[reg_m], m_width);
    return put_right(out, m.reg[reg_r], r_width);
}

}  // namespace

std::string trace_line(Machine& m) {
    char line[trace_line_length];
    return std::string(line, build_trace_line(m, line));
}

void write_trace_line(Machine& m) {
    if (!m.trace_file) return;
    char line[trace_line_length + 2];
    char* end = put(build_trace_line(m, line), "\r\n");
    // Buffered while the program runs; the loop flushes when the run stops.
    append_to_file(m, m.trace_file, std::string_view(line, static_cast<std::size_t>(end - line)),
                   false);
}

}  // namespace lumo
