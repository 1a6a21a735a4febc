// The step trace in lumodbg.prn: one 94-character line per step entered during a run, with
// A, M and R as they stand before the step executes.
#include "core/core.hpp"

namespace lumo {

namespace {

std::string trimmed(const std::string& text) {
    auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// A longer text keeps its last characters.
std::string right_field(const std::string& text, std::size_t width) {
    std::string t = trimmed(text);
    if (t.size() >= width) return t.substr(t.size() - width);
    return std::string(width - t.size(), ' ') + t;
}

// A longer text keeps its first characters.
std::string left_field(const std::string& text, std::size_t width) {
    std::string t = trimmed(text).substr(0, width);
    t.resize(width, ' ');
    return t;
}

}  // namespace

std::string trace_line(Machine& m) {
    std::string step = m.step_pointer == 0 ? "" : step_at(m, m.step_pointer);
    return right_field(std::to_string(m.step_pointer), 3) + " --> " + left_field(step, 4) + "  " +
           right_field(m.reg[reg_a], 25) + right_field(m.reg[reg_m], 25) +
           right_field(m.reg[reg_r], 30);
}

void write_trace_line(Machine& m) {
    std::string line = trace_line(m) + "\r\n";
    // Buffered while the program runs; the loop flushes when the run stops.
    if (m.trace_file) std::fputs(line.c_str(), m.trace_file);
}

}  // namespace lumo
