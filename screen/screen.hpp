// The screen layer over the machine's picture: picture files, screen save and restore, the
// live fields (status line, lights, timer, tape paper), the card dialog's drawings, pause,
// the mouse layer and screen map, the field editor and the fixed-width text helpers.
//
// Cells are (row, column) from (1, 1). Every drawing sets the colours it writes in and leaves
// the platform's current colours at 7 on 0, except show_status_line (15 on 0) and
// draw_dialog_box (7 on 1). colour_area never touches them.
#pragma once

#include <string>
#include <string_view>

#include "core/machine.hpp"
#include "core/run.hpp"
#include "platform/platform.hpp"
#include "screen/screen_positions.hpp"

namespace lumo {

// --- pictures and the screen save (files of a 7-byte header and 4000 bytes) ---
void load_picture(Machine& m, const std::string& file);
void save_screen(Machine& m);     // mouse hidden, screen to lumo.$$$
void restore_screen(Machine& m);  // lumo.$$$ back on the screen and deleted, mouse shown

// --- fields and drawings ---
void colour_area(Machine& m, int top, int bottom, int left, int right, int attribute);
inline void colour_area(Machine& m, const CellRun& cells, int attribute) {
    colour_area(m, cells.row, cells.row, cells.col, cells.last_col(), attribute);
}
void show_status_line(Machine& m);
void set_ready_light(Machine& m, bool bright);
void set_error_light(Machine& m, bool bright);  // bright also stops a running program
void show_run_timer(Machine& m);
// The running loop shows the timer and sets the ready light dim on every pass; they are drawn
// only when screen memory is looked at. owe_run_fields notes the timer's value of this pass
// and sets what drawing them leaves behind (colours 7 on 0, the print position after the
// light); draw_owed_run_fields draws what is owed, leaving colours and print position as
// they are. Whatever reads screen memory or draws over those cells calls it first: frames
// (Platform::before_frame), the screen save, pictures, the state dump, colour_area, the two
// fields' own drawing, shutdown.
inline void owe_run_fields(Machine& m) {
    OwedFields& owed = m.run->owed;
    owed.owed = true;
    owed.timer = m.run_timer;
    m.pf->color(7, 0);
    m.pf->locate(ready_light_cells.row, ready_light_cells.last_col() + 1);
}
void draw_owed_run_fields(Machine& m);
void blank_tape_area(Machine& m);
// Two rows from the notice's cell, red on light grey: that the mouse is not available and the
// keyboard works the machine.
void show_mouse_missing(Machine& m);
void draw_card_picture(Machine& m);
void draw_dialog_box(Machine& m, const std::string& title);
void pause(Machine& m, double seconds);
// The end-of-key pause: as pause, but a mouse press or a PC key ends it at once.
void pause_until_press(Machine& m, double seconds);

// --- mouse layer ---
struct MouseStatus {
    int row = 1, col = 1;
    bool left = false, right = false;
};
void mouse_call(Machine& m, int& ax, int& bx, int& cx, int& dx);
void mouse_reset(Machine& m);
void mouse_show(Machine& m);
void mouse_hide(Machine& m);
MouseStatus mouse_status(Machine& m);
void mouse_move_to(Machine& m, int row, int col);

// --- the screen map (lumo.asc) ---
// Replaces the map with the first 25 lines of the file and returns how many lines it gave
// (rows past them are left empty, and start-up may warn); a file that cannot be read or
// holds no line is a machine_fault and leaves the map as it was.
int read_screen_map(Machine& m, const std::string& file);
// The key character of a cell: the map character, or "" past the end of the map row.
std::string key_at(const Machine& m, int row, int col);

// --- field editor and text helpers ---
void edit_field(Machine& m, std::string& text, int row, int col, int length);
std::string right_align(const std::string& text, int n);
std::string left_align(const std::string& text, int n);
std::string zero_pad(int v, int n);
// What locate and print do with the current colours, for text held in any buffer, and with
// no end of row to watch for while the text fits in its row: the timer and the tape are
// written with it on every step of a run.
void print_at(Platform& pf, int row, int col, std::string_view cp437);

}  // namespace lumo
