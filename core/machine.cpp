#include "core/machine.hpp"

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "decimal/decimal.hpp"
#include "platform/fault.hpp"
#include "platform/files.hpp"

namespace lumo {

namespace {

struct Occupancy {
    const char* name;
    int threshold;  // occupied when the highest step is above this
};
constexpr std::array<Occupancy, 6> occupancy = {
    {{"F", 48}, {"F/", 59}, {"E", 72}, {"E/", 83}, {"D", 96}, {"D/", 107}}};

}  // namespace

bool is_register_free(const Machine& m, const std::string& name) {
    if (m.long_program) return true;
    for (const auto& o : occupancy)
        if (name == o.name) return m.highest_step <= o.threshold;
    return true;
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

std::string& step_at(Machine& m, int n) {
    if (n < 1 || n > step_count)
        raise_argument_fault("step " + std::to_string(n) + " outside 1-120");
    return m.steps[static_cast<std::size_t>(n)];
}

// Done before every key a program enters: compared as views, with no length of a C string
// worked out each time.
void derive_switches(Machine& m) {
    using namespace std::string_view_literals;
    m.unlocked = std::string_view(m.keyboard_lock) == "UNLOCK"sv;
    m.recording = std::string_view(m.record_switch) == "ON"sv;
    m.second_half = std::string_view(m.program_switch) == "ON"sv;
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

// The buffer goes only after the file that uses it is closed.
void close_appending(std::FILE*& f, char*& buffer) {
    if (f) std::fclose(f);
    f = nullptr;
    std::free(buffer);
    buffer = nullptr;
}

}  // namespace

bool open_print_files(Machine& m, std::vector<std::string>* notes) {
    if (!m.print_file)
        m.print_file = open_appending("lumo.prn", m.print_buffer, print_buffer_bytes,
                                      "the tape was shown on the screen only", notes);
    if (!m.trace_file)
        m.trace_file = open_appending("lumodbg.prn", m.trace_buffer, trace_buffer_bytes,
                                      "the steps run were not traced", notes);
    return m.print_file && m.trace_file;
}

void close_print_files(Machine& m) {
    close_appending(m.print_file, m.print_buffer);
    close_appending(m.trace_file, m.trace_buffer);
}

void program_memory_changed(Machine& m) {
    m.reference_steps_valid = false;
}

}  // namespace lumo
