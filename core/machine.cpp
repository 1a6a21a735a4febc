#include "core/machine.hpp"

#include "decimal/decimal.hpp"
#include "platform/fault.hpp"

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

void derive_switches(Machine& m) {
    m.unlocked = m.keyboard_lock == "UNLOCK";
    m.recording = m.record_switch == "ON";
    m.second_half = m.program_switch == "ON";
}

bool open_print_files(Machine& m) {
    if (!m.print_file) m.print_file = std::fopen("lumo.prn", "ab");
    if (!m.trace_file) m.trace_file = std::fopen("lumodbg.prn", "ab");
    return m.print_file && m.trace_file;
}

void close_print_files(Machine& m) {
    if (m.print_file) std::fclose(m.print_file);
    if (m.trace_file) std::fclose(m.trace_file);
    m.print_file = nullptr;
    m.trace_file = nullptr;
}

}  // namespace lumo
