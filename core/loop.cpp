// The main loop: a running program feeds its step characters to the dispatcher; an idle
// machine turns left clicks and PC keys into key characters. Faults abandon the key, never
// the program.
#include <cstring>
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
const std::string esc = "\x1b";
const std::string no_step;

// Where show_run_timer and set_ready_light draw: the timer on row 25 from column 60 to the
// end of the row, the ready light 8 cells on row 14 from column 59.
constexpr int timer_row = 25, timer_col = 60, timer_cells = screen_cols - timer_col + 1;
constexpr int ready_row = 14, ready_col = 59, ready_cells = 8;

// Whether two runs of cells hold the same bytes, eight at a time: asked twice on every pass
// of a run, for a few dozen bytes, where a call to memcmp costs more than the comparing.
bool same_cells(const std::uint8_t* a, const std::uint8_t* b, std::size_t bytes) {
    std::size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) return false;
    }
    for (; i < bytes; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// A run redraws the timer and the dim ready light on every pass, mostly with what they
// already show: a field whose value and cells are as it last drew them is left alone, and
// only what drawing it leaves behind (colours, print position) is set.
bool still_drawn(Machine& m, DrawnField& field, double value, int row, int col, int cells) {
    Platform& pf = *m.pf;
    const std::uint8_t* at = &pf.video[Platform::offset(row, col)];
    auto bytes = static_cast<std::size_t>(2 * cells);
    if (!field.valid || field.value != value || !same_cells(at, field.cells.data(), bytes))
        return false;
    pf.color(field.fg, field.bg);
    pf.locate(field.print_row, field.print_col);
    return true;
}

void note_drawn(Machine& m, DrawnField& field, double value, int row, int col, int cells) {
    Platform& pf = *m.pf;
    std::memcpy(field.cells.data(), &pf.video[Platform::offset(row, col)],
                static_cast<std::size_t>(2 * cells));
    field.valid = true;
    field.value = value;
    field.fg = pf.fg, field.bg = pf.bg;
    field.print_row = pf.print_row, field.print_col = pf.print_col;
}

void show_run_fields(Machine& m) {
    if (!still_drawn(m, m.timer_drawn, m.run_timer, timer_row, timer_col, timer_cells)) {
        show_run_timer(m);
        note_drawn(m, m.timer_drawn, m.run_timer, timer_row, timer_col, timer_cells);
    }
    if (!still_drawn(m, m.ready_drawn, 0, ready_row, ready_col, ready_cells)) {
        set_ready_light(m, false);
        note_drawn(m, m.ready_drawn, 0, ready_row, ready_col, ready_cells);
    }
}

// The fault recovery around any action; the main loop calls it directly, with no
// std::function made on every pass.
template <typename Action>
void recovering(Machine& m, const Action& action) {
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

void running_pass(Machine& m) {
    show_run_fields(m);
    // Step 0 names no step; past step 120 step_at faults and the run stops there.
    const std::string& step = m.step_pointer == 0 ? no_step : step_at(m, m.step_pointer);
    if (m.character_index < 1) raise_argument_fault("character position 0");
    auto index = static_cast<std::size_t>(m.character_index);
    bool past_end = index > step.size();
    char character = past_end ? '\0' : step[index - 1];
    if (m.character_index == 1) {
        write_trace_line(m);
        if (!m.running) return;  // the trace file failed: the step is not executed
    }
    if (past_end) {
        m.step_pointer += 1;
        m.character_index = 1;
        return;
    }
    m.character_index += 1;
    dispatch_key(m, std::string(1, character));
    // Between characters the PC keyboard is read for ESC only; other keys are lost.
    if (m.pf->read_key() == esc) m.running = false;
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
        key = machine_key_for_pc_key(typed);
    }
    m.idle_key_taken = true;
    dispatch_key(m, key);
    m.pf->present(true);
}

// A run has stopped: its files are flushed, and what was clicked or typed while it ran is
// dropped, since only ESC counted then.
void run_stopped(Machine& m) {
    flush_print_files(m);
    m.pf->forget_presses(true);
    m.pf->forget_typed_keys();
}

}  // namespace

void with_fault_recovery(Machine& m, const std::function<void()>& action) {
    recovering(m, action);
}

void dispatch_key_recovering(Machine& m, const std::string& key) {
    bool was_running = m.running;
    recovering(m, [&] { dispatch_key(m, key); });
    if (was_running && !m.running) run_stopped(m);
}

void main_loop_pass(Machine& m) {
    bool was_running = m.running;
    // Program memory may change while no program runs: a run looks for its reference points
    // again.
    if (!was_running) program_memory_changed(m);
    recovering(m, [&] {
        if (m.running)
            running_pass(m);
        else
            idle_pass(m);
    });
    if (!m.running) program_memory_changed(m);
    if (was_running && !m.running) run_stopped(m);
    if (!m.ended) m.pf->present(false);
}

void main_loop(Machine& m) {
    while (!m.ended) main_loop_pass(m);
}

}  // namespace lumo
