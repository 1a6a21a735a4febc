#include "core/machine.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "core/core.hpp"
#include "core/run.hpp"
#include "decimal/decimal.hpp"
#include "platform/fault.hpp"
#include "platform/files.hpp"

namespace lumo {

namespace {

struct Occupancy {
    RegisterIndex reg;
    int threshold;  // occupied when the highest step is above this
};
constexpr std::array<Occupancy, 6> occupancy = {{{reg_f, 48},
                                                 {reg_f_split, 59},
                                                 {reg_e, 72},
                                                 {reg_e_split, 83},
                                                 {reg_d, 96},
                                                 {reg_d_split, 107}}};

// The threshold of each register by its place; the ones never occupied have none.
constexpr auto threshold_of = [] {
    std::array<int, register_count> thresholds{};
    thresholds.fill(std::numeric_limits<int>::max());
    for (const auto& o : occupancy) thresholds[o.reg] = o.threshold;
    return thresholds;
}();

}  // namespace

bool is_register_free(const Machine& m, const std::string& name) {
    for (const auto& o : occupancy)
        if (name == register_names[o.reg]) return is_register_free(m, o.reg);
    return true;
}

bool is_register_free(const Machine& m, RegisterIndex reg) {
    return is_register_free(m.highest_step, m.long_program, reg);
}

bool is_register_free(int highest_step, bool long_program, RegisterIndex reg) {
    return long_program || highest_step <= threshold_of[reg];
}

int occupancy_threshold(RegisterIndex reg) {
    return threshold_of[reg];
}

LayoutPattern layout_pattern_for(int decimal_setting) {
    int d = decimal_setting;
    return d > 0 && d < 24 ? LayoutPattern{23 - d, d} : LayoutPattern{24, 0};
}

void recompute_capacity(Machine& m) {
    // The exponent as BASIC's STR$ writes a whole number: a blank before a non-negative one.
    int e = 22 - m.decimal_setting;
    std::string base = "10";
    std::string exponent = (e < 0 ? "" : " ") + std::to_string(e);
    std::string result;
    dec_pow(base, exponent, result);
    m.capacity = result;
}

void raise_step_fault(int n) {
    raise_argument_fault("step " + std::to_string(n) + " outside 1-120");
}

void set_step(Machine& m, int n, std::string_view text) {
    if (n < 1 || n > step_count) raise_step_fault(n);
    m.steps.steps_[static_cast<std::size_t>(n)] = text;
    ++m.steps.generation_;
}

RunBeside::RunBeside() : run_(new Run) {}
RunBeside::RunBeside(const RunBeside&) : RunBeside() {}
RunBeside& RunBeside::operator=(const RunBeside&) {
    return *this;
}
RunBeside::~RunBeside() {
    delete run_;
}

namespace {

// A run appends a trace line per step: the big block keeps it to one write in thousands of
// lines, always of whole lines. The tape's file is written through at every line.
constexpr std::size_t trace_buffer_bytes = 256 * 1024;
constexpr std::size_t print_buffer_bytes = 64 * 1024;

std::FILE* open_appending(const char* name, char*& buffer, std::size_t size, const char* lost,
                          std::vector<std::string>* notes) {
    std::FILE* f = open_for_appending(name);
    if (!f) {
        if (notes)
            notes->push_back(std::string(name) + " could not be opened at start-up (" +
                             file_error_text(errno) + "): " + lost);
        return nullptr;
    }
    if (!buffer) buffer = static_cast<char*>(std::malloc(size));
    if (buffer) std::setvbuf(f, buffer, _IOFBF, size);
    return f;
}

// What the file holds as it is opened: its bound counts from there.
std::uint64_t size_of(std::FILE* f) {
    struct stat st {};
    return f && fstat(fileno(f), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// The buffer goes only after the file that uses it is closed.
void close_appending(std::FILE*& f, char*& buffer) {
    if (f) std::fclose(f);
    f = nullptr;
    std::free(buffer);
    buffer = nullptr;
}

}  // namespace

bool open_print_files(Machine& m, std::vector<std::string>* notes) {
    remove_print_file_leftovers();
    if (!m.print_file)
        m.print_file = open_appending("lumo.prn", m.print_buffer, print_buffer_bytes,
                                      "the tape was shown on the screen only", notes);
    if (!m.trace_file)
        m.trace_file = open_appending("lumodbg.prn", m.trace_buffer, trace_buffer_bytes,
                                      "the steps run were not traced", notes);
    m.print_record.size = size_of(m.print_file);
    m.trace_record.size = size_of(m.trace_file);
    return m.print_file && m.trace_file;
}

void close_print_files(Machine& m) {
    // The trace lines a run has gathered go out with the file, as a stdio buffer's would.
    hand_over_trace_lines(m);
    m.trace.used = 0;
    close_appending(m.print_file, m.print_buffer);
    close_appending(m.trace_file, m.trace_buffer);
}

}  // namespace lumo
