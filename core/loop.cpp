// The main loop: a running program feeds its step characters to the dispatcher; an idle
// machine turns left clicks and PC keys into key characters. Faults abandon the key, never
// the program.
#include <array>
#include <stdexcept>

#include "core/core.hpp"
#include "core/pc_keys.hpp"
#include "platform/fault.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

constexpr double first_kind_pause = 0.4;
// Input ends the wait at once, so a longer wait delays no click; it only costs fewer wake-ups.
constexpr int idle_wait_ms = 50;
const std::string no_step;
// The key text of every byte, made once: a run dispatches a character of a step at a time.
const std::array<std::string, 256> key_of_byte = [] {
    std::array<std::string, 256> keys;
    for (int b = 0; b < 256; ++b)
        keys[static_cast<std::size_t>(b)] = std::string(1, static_cast<char>(b));
    return keys;
}();

// The fault recovery around any action; the main loop calls it directly, with no
// std::function made on every pass.
template <typename Action>
void recovering(Machine& m, const Action& action) {
    try {
        action();
    } catch (const std::exception& fault) {
        recover_from_fault(m, fault);
    }
}

// One character of the current step, or the move past its end: what the running branch does
// on each pass. True when the next character is of the same step and the run goes on.
bool step_character(Machine& m) {
    owe_run_fields(m);
    // Step 0 names no step; past step 120 step_at faults and the run stops there.
    const std::string& step = m.step_pointer == 0 ? no_step : step_at(m, m.step_pointer);
    if (m.character_index < 1) raise_argument_fault("character position 0");
    auto index = static_cast<std::size_t>(m.character_index);
    bool past_end = index > step.size();
    char character = past_end ? '\0' : step[index - 1];
    if (m.character_index == 1) {
        write_trace_line(m);
        if (!m.running) return false;  // the trace file failed: the step is not executed
    }
    if (past_end) {
        m.step_pointer += 1;
        m.character_index = 1;
        return false;
    }
    int step_pointer = m.step_pointer;
    m.character_index += 1;
    dispatch_key(m, key_of_byte[static_cast<unsigned char>(character)]);
    // Between characters the PC keyboard is read for ESC only; other keys are lost.
    if (m.pf->read_escape()) m.running = false;
    return m.running && !m.ended && m.step_pointer == step_pointer &&
           m.character_index == static_cast<int>(index) + 1;
}

// A pass takes the characters of a step one after another up to the move to the next step:
// between them the loop would only look at the run flag, which is looked at here. A jump,
// a stop or a fault ends the pass, and the next one starts where the machine stands.
void running_pass(Machine& m) {
    while (step_character(m)) {
    }
}

// One input of the idle machine, in the order given: the oldest mouse press waiting (or a
// button held down, which repeats its key), else the next PC key, through the keyboard table.
void idle_pass(Machine& m) {
    set_ready_light(m, true);
    // Right after a key the next input is looked for at once: a held button repeats every
    // end-of-key pause, and a click that cut the pause short is taken without a wait.
    if (!m.idle_key_taken) m.pf->wait_for_input(idle_wait_ms);
    m.idle_key_taken = false;
    MouseStatus status = mouse_status(m);
    if (status.right) {
        shut_down(m, ShutdownWay::right_button);
        return;
    }
    std::string key;
    if (status.left) {
        key = key_at(m, status.row, status.col);
    } else {
        std::string typed = m.pf->read_key();
        if (typed.empty()) return;
        if (is_paste_key(typed)) {
            m.idle_key_taken = true;
            take_paste(m, std::string_view(typed).substr(2));
            m.pf->present(true);
            return;
        }
        key = machine_key_for_pc_key(typed);
    }
    m.idle_key_taken = true;
    dispatch_key(m, key);
    m.pf->present(true);
}

// A run has stopped: its files are flushed, and what was clicked or typed while it ran is
// dropped, since only ESC counted then.
void run_stopped(Machine& m) {
    // The screen of a stopped run shows what its last pass showed.
    draw_owed_run_fields(m);
    flush_print_files(m);
    m.pf->forget_presses(true);
    m.pf->forget_typed_keys();
}

}  // namespace

void recover_from_fault(Machine& m, const std::exception& fault) {
    // Thrown out of code that never waits, the fault skipped its way out of it.
    m.pf->hot_depth = 0;
    FaultKind kind = fault_kind_of(fault);
    FaultRecord& record = m.faults;
    ++record.count;
    if (record.first.size() < FaultRecord::kept) record.first.push_back({kind, fault.what()});
    // A bad argument or index: the run stops and the machine takes a breath. Any other
    // failure abandons the key and leaves the run flag as it was.
    if (stops_the_run(kind)) {
        m.running = false;
        pause(m, first_kind_pause);
    }
}

void dispatch_key_recovering(Machine& m, const std::string& key) {
    bool was_running = m.running;
    recovering(m, [&] { dispatch_key(m, key); });
    if (was_running && !m.running) run_stopped(m);
}

void main_loop_pass(Machine& m) {
    bool was_running = m.running;
    recovering(m, [&] {
        if (m.running)
            running_pass(m);
        else
            idle_pass(m);
    });
    if (was_running && !m.running) run_stopped(m);
    if (!m.ended) m.pf->present(false);
}

void main_loop(Machine& m) {
    while (!m.ended) main_loop_pass(m);
}

}  // namespace lumo
