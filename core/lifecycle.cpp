// Start-up in its fixed order, and the two ways the program ends.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "core/core.hpp"
#include "core/run.hpp"
#include "decimal/decimal.hpp"
#include "platform/machine_folder.hpp"
#include "platform/platform.hpp"
#include "screen/aux_screens.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

const std::string map_file = "lumo.asc";
const std::string picture_file = "schermi/lumo.bld";

// The machine whose platform the decimal library's hooks reach: they hold it by its address.
const Machine* hooked_machine = nullptr;

void wire_decimal_hooks(Machine& m) {
    Machine* machine = &m;
    hooked_machine = machine;
    dec_poll_key = [machine]() -> int {
        std::string key = machine->pf->read_key();
        return key.empty() ? -1 : static_cast<unsigned char>(key[0]);
    };
    dec_tone = [machine](double hz, double seconds) { machine->pf->tone(hz, seconds); };
}

// Nothing outside the machine may reach it once it has ended: a hook of a machine started
// since then is left alone.
void unhook(Machine& m) {
    if (hooked_machine == &m) {
        dec_poll_key = nullptr;
        dec_tone = nullptr;
        hooked_machine = nullptr;
    }
    if (m.pf) m.pf->before_frame = nullptr;
}

void clear_machine(Machine& m) {
    m.new_number = true;
    m.tape_line = std::string(tape_width, ' ');
    m.instruction_buffer.clear();
    m.entry_digits.clear();
    for (auto& r : m.reg) r = "0";
    m.step_pointer = 0;
    m.running = false;
    m.long_program = false;
    m.r_split = "0";
}

}  // namespace

// The machine cannot be shown without its map and picture: say so before touching anything.
void check_machine_files() {
    std::error_code ec;
    std::string problem =
        unreadable_machine_file(std::filesystem::current_path(ec), calculator_files.needed);
    if (!problem.empty()) throw std::runtime_error(problem);
}

void start_up(Machine& m, Platform& pf) {
    check_machine_files();
    m.pf = &pf;
    m.ended = false;
    m.run->owed = {};
    m.faults = {};
    Machine* machine = &m;
    pf.before_frame = [machine] { draw_owed_run_fields(*machine); };
    dec_setup();
    wire_decimal_hooks(m);
    // Told once: one beep now, and a note each when the program ends.
    m.print_file_notes.clear();
    if (!open_print_files(m, &m.print_file_notes)) pf.beep();
    read_settings(m);
    recompute_capacity(m);
    read_screen_map(m, map_file);
    m.run_timer = 0;
    pf.color(7, 0);
    pf.cls();
    m.mouse_presence_settled = false;
    mouse_reset(m);
    mouse_move_to(m, mouse_start_row, mouse_start_col);
    load_picture(m, picture_file);
    blank_tape_area(m);
    show_status_line(m);
    show_run_timer(m);
    clear_machine(m);
    mouse_show(m);
    set_ready_light(m, true);
    // Said once: the keyboard works every key, so the machine runs without a mouse.
    if (!m.mouse_present) show_mouse_missing(m);
}

bool shut_down(Machine& m, ShutdownWay way) {
    if (way == ShutdownWay::key_o && m.print_file) {
        std::fclose(m.print_file);
        m.print_file = nullptr;
    }
    errno = 0;
    bool saved = save_settings(m);
    m.settings_errno = saved ? 0 : (errno ? errno : EIO);
    mouse_hide(m);
    draw_owed_run_fields(m);  // before the screen is cleared, never after
    m.pf->color(7, 0);
    m.pf->cls();
    close_print_files(m);
    m.ended = true;
    unhook(m);
    return saved;
}

void release_machine(Machine& m) {
    if (!m.ended) close_print_files(m);
    unhook(m);
}

}  // namespace lumo
