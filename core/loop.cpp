// The main loop: a running program feeds its step characters to the dispatcher; an idle
// machine turns left clicks into key characters. Faults abandon the key, never the program.
#include <stdexcept>

#include "core/core.hpp"
#include "platform/fault.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

constexpr double first_kind_pause = 0.4;
constexpr int idle_wait_ms = 10;
const std::string esc = "\x1b";

void running_pass(Machine& m) {
    show_run_timer(m);
    set_ready_light(m, false);
    // Step 0 names no step; past step 120 step_at faults and the run stops there.
    const std::string step = m.step_pointer == 0 ? "" : step_at(m, m.step_pointer);
    if (m.character_index < 1) raise_argument_fault("character position 0");
    auto index = static_cast<std::size_t>(m.character_index);
    std::string key = index <= step.size() ? step.substr(index - 1, 1) : "";
    if (m.character_index == 1) write_trace_line(m);
    if (key.empty()) {
        m.step_pointer += 1;
        m.character_index = 1;
        return;
    }
    m.character_index += 1;
    dispatch_key(m, key);
    // Between characters the PC keyboard is read for ESC only; other keys are lost.
    if (m.pf->read_key() == esc) m.running = false;
}

void idle_pass(Machine& m) {
    set_ready_light(m, true);
    m.pf->wait_for_input(idle_wait_ms);
    m.pf->forget_typed_keys();
    MouseStatus status = mouse_status(m);
    if (status.right) {
        shut_down(m, ShutdownWay::right_button);
    } else if (status.left) {
        dispatch_key(m, key_at(m, status.row, status.col));
        m.pf->present(true);
    }
}

}  // namespace

void with_fault_recovery(Machine& m, const std::function<void()>& action) {
    try {
        action();
    } catch (const std::out_of_range&) {
        // A bad argument or index: the run stops and the machine takes a breath.
        m.running = false;
        pause(m, first_kind_pause);
    } catch (const std::exception&) {
        // Any other failure: the key is abandoned, the run flag left as it was.
    }
}

void dispatch_key_recovering(Machine& m, const std::string& key) {
    bool was_running = m.running;
    with_fault_recovery(m, [&] { dispatch_key(m, key); });
    if (was_running && !m.running && m.trace_file) std::fflush(m.trace_file);
}

void main_loop_pass(Machine& m) {
    bool was_running = m.running;
    with_fault_recovery(m, [&] {
        if (m.running)
            running_pass(m);
        else
            idle_pass(m);
    });
    if (was_running && !m.running && m.trace_file) std::fflush(m.trace_file);
    if (!m.ended) m.pf->present(false);
}

void main_loop(Machine& m) {
    while (!m.ended) main_loop_pass(m);
}

}  // namespace lumo
