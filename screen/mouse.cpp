// The mouse layer: one driver call with the presence test, and the five operations on it.
//
// The presence test is made once per run, on the first call (the reset at start-up): no
// driver installed, or a driver that answers the reset with AX = 0, means no mouse for the
// rest of the run, and every call then leaves its values as they were passed.
#include "platform/platform.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

constexpr int points_per_cell = 8;

// points / 8 + 1, rounded to the nearest whole number with a half going to the even one.
int cell_of(int points) {
    int v = points + points_per_cell;
    int q = v / points_per_cell, r = v % points_per_cell;
    if (r < 0) r += points_per_cell, --q;  // floor for negative positions
    if (r > points_per_cell / 2 || (r == points_per_cell / 2 && q % 2 != 0)) ++q;
    return q;
}

void call(Machine& m, int function, int cx = 0, int dx = 0) {
    int ax = function, bx = 0;
    mouse_call(m, ax, bx, cx, dx);
}

}  // namespace

void mouse_call(Machine& m, int& ax, int& bx, int& cx, int& dx) {
    if (!m.mouse_presence_settled && !m.pf->mouse_driver_installed()) {
        m.mouse_present = false;
        m.mouse_presence_settled = true;
    }
    if (m.mouse_presence_settled && !m.mouse_present) return;
    m.pf->mouse_interrupt(ax, bx, cx, dx);
    if (!m.mouse_presence_settled) {
        m.mouse_present = ax != 0;
        m.mouse_presence_settled = true;
    }
}

void mouse_reset(Machine& m) {
    call(m, 0);
}
void mouse_show(Machine& m) {
    call(m, 1);
}
void mouse_hide(Machine& m) {
    call(m, 2);
}

MouseStatus mouse_status(Machine& m) {
    int ax = 3, bx = 0, cx = 0, dx = 0;
    mouse_call(m, ax, bx, cx, dx);
    return {cell_of(dx), cell_of(cx), (bx & 1) != 0, (bx & 2) != 0};
}

void mouse_move_to(Machine& m, int row, int col) {
    call(m, 4, (col - 1) * points_per_cell, (row - 1) * points_per_cell);
}

}  // namespace lumo
