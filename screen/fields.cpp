// The live fields of the main screen: status line, lights, timer, tape paper, the notice of a
// missing mouse; and pause.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/fault.hpp"
#include "platform/platform.hpp"
#include "screen/print_using.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

constexpr char full_block = '\xDB';

void write_at(Platform& pf, int row, int col, const std::string& text) {
    pf.locate(row, col);
    pf.print(text);
}
void write_at(Platform& pf, const CellRun& cells, const std::string& text) {
    write_at(pf, cells.row, cells.col, text);
}

// Cut after `n` characters or padded with blanks, the text itself untrimmed.
std::string in_cells(const std::string& text, int n) {
    std::string t = text.substr(0, static_cast<std::size_t>(n));
    return t + std::string(static_cast<std::size_t>(n) - t.size(), ' ');
}

}  // namespace

// Attribute bytes only: the picture's characters stay as they are.
void colour_area(Machine& m, int top, int bottom, int left, int right, int attribute) {
    if (attribute < 0 || attribute > 255)
        raise_argument_fault("attribute " + std::to_string(attribute) + " outside 0-255");
    draw_owed_run_fields(m);
    for (int r = std::max(top, 1); r <= std::min(bottom, screen_rows); ++r)
        for (int c = std::max(left, 1); c <= std::min(right, screen_cols); ++c)
            m.pf->video[Platform::offset(r, c) + 1] = static_cast<std::uint8_t>(attribute);
}

// Also rebuilds the layout pattern, which follows the decimal setting.
void show_status_line(Machine& m) {
    Platform& pf = *m.pf;
    pf.color(15, 0);
    write_at(pf, decimal_setting_cells,
             right_align(std::to_string(m.decimal_setting), decimal_setting_cells.cells));
    write_at(pf, record_switch_cells, in_cells(m.record_switch, record_switch_cells.cells));
    write_at(pf, program_switch_cells, in_cells(m.program_switch, program_switch_cells.cells));
    write_at(pf, keyboard_lock_cells, in_cells(m.keyboard_lock, keyboard_lock_cells.cells));
    m.layout_pattern = layout_pattern_for(m.decimal_setting);
    pause(m, 0.3);
}

namespace {

void draw_ready_light(Platform& pf, bool bright) {
    pf.color(bright ? 10 : 2, 0);
    write_at(pf, ready_light_cells, std::string(ready_light_cells.cells, full_block));
    pf.color(7, 0);
}

// "Timer ", then the number: its 14 cells and the last cell of the row.
constexpr std::size_t timer_label = 6;
constexpr std::size_t timer_room = timer_cells.cells - timer_label;
static_assert(timer_cells.last_col() == screen_cols);

// A timer too wide for its field, fitted into the room left on the row without ever showing
// a wrong magnitude: "%" and the whole seconds with as many decimals as still fit (rounded
// to them), and past 14 whole digits "%" and the value in exponent form (%1.23456789E+14).
std::size_t wide_timer_text(char* out, double value) {
    for (int after = 2; after >= 0; --after) {
        std::size_t length = print_using_into(out, timer_room, value, 10, after);
        if (length <= timer_room) return length;
    }
    char text[64];
    int length = 0;
    for (int digits = 8; digits >= 0; --digits) {
        length = std::snprintf(text, sizeof text, "%%%.*E", digits, value);
        if (length > 0 && static_cast<std::size_t>(length) <= timer_room) break;
    }
    auto kept = std::min(static_cast<std::size_t>(std::max(length, 0)), timer_room);
    std::memcpy(out, text, kept);
    return kept;
}

// Nothing goes after the field: the timer sits on the last row, where more would scroll.
// The text is built in place and put straight into the cells, as print would put it.
void draw_run_timer(Platform& pf, double value) {
    pf.color(15, 3);
    char text[timer_label + timer_room];
    std::memcpy(text, "Timer ", timer_label);
    std::size_t length = print_using_into(text + timer_label, timer_room, value, 10, 3);
    if (length > timer_room) length = wide_timer_text(text + timer_label, value);
    print_at(pf, timer_cells.row, timer_cells.col, std::string_view(text, timer_label + length));
    pf.color(7, 0);
}

}  // namespace

// Over the picture's two lines about the mouse buttons, once at start-up: without a mouse
// the machine is worked from the PC keyboard, whose table is on help page 1 (F1).
void show_mouse_missing(Machine& m) {
    Platform& pf = *m.pf;
    pf.color(4, 7);
    write_at(pf, mouse_notice_row, mouse_notice_col, "mouse non disponibile");
    write_at(pf, mouse_notice_row + 1, mouse_notice_col, " tastiera, F1 = aiuto");
    pf.color(7, 0);
}

void set_ready_light(Machine& m, bool bright) {
    draw_owed_run_fields(m);
    draw_ready_light(*m.pf, bright);
}

void draw_owed_run_fields(Machine& m) {
    OwedFields& owed = m.run->owed;
    if (!owed.owed) return;
    owed.owed = false;
    // Drawn later than they were owed: whatever runs now keeps its colours and position.
    Platform& pf = *m.pf;
    int fg = pf.fg, bg = pf.bg, row = pf.print_row, col = pf.print_col;
    draw_run_timer(pf, owed.timer);
    draw_ready_light(pf, false);
    pf.color(fg, bg);
    pf.locate(row, col);
}

// A bright error light ends a run; the dim one leaves the run flag alone.
void set_error_light(Machine& m, bool bright) {
    if (bright) m.running = false;
    m.pf->color(bright ? 12 : 4, 0);
    write_at(*m.pf, error_light_cells, std::string(error_light_cells.cells, full_block));
    m.pf->color(7, 0);
}

void show_run_timer(Machine& m) {
    draw_owed_run_fields(m);
    draw_run_timer(*m.pf, m.run_timer);
}

void blank_tape_area(Machine& m) {
    m.pf->color(0, 7);
    for (int r = tape_top_row; r <= tape_bottom_row; ++r)
        write_at(*m.pf, r, tape_left_col, std::string(tape_width, ' '));
    m.pf->color(7, 0);
}

// The back end keeps time on a clock that does not jump at midnight.
void pause(Machine& m, double seconds) {
    if (seconds > 0) m.pf->sleep(seconds);
}

void pause_until_press(Machine& m, double seconds) {
    if (seconds > 0) m.pf->sleep_until_press(seconds);
}

}  // namespace lumo
