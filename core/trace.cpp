// The step trace in lumodbg.prn: one 94-character line per step entered during a run, with
// A, M and R as they stand before the step executes.
#include "core/core.hpp"
#include "screen/screen.hpp"

namespace lumo {

std::string trace_line(Machine& m) {
    std::string step = m.step_pointer == 0 ? "" : step_at(m, m.step_pointer);
    return right_align(std::to_string(m.step_pointer), 3) + " --> " + left_align(step, 4) + "  " +
           right_align(m.reg[reg_a], 25) + right_align(m.reg[reg_m], 25) +
           right_align(m.reg[reg_r], 30);
}

void write_trace_line(Machine& m) {
    std::string line = trace_line(m) + "\r\n";
    // Buffered while the program runs; the loop flushes when the run stops.
    if (m.trace_file) std::fputs(line.c_str(), m.trace_file);
}

}  // namespace lumo
