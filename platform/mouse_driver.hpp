// The mouse driver as DOS programs saw it, functions 0 to 4, fed by a back end's events.
//
// Positions are in points, 8 per text cell: the cell at row r, column c starts at x = (c-1)*8,
// y = (r-1)*8, and the screen is 640 x 200. The cursor is shown while its counter is 0 (reset
// leaves it at -1, hidden; show adds 1 up to 0, hide takes 1 away), as the DOS driver keeps it.
//
// Status reports the buttons held now, and also, once, a button that went down and came up
// again since the last status call: a terminal delivers a short click as press and release
// together, and a sampled DOS mouse would have seen such a press held for a moment.
#pragma once

namespace lumo {

inline constexpr int mouse_left = 1;
inline constexpr int mouse_right = 2;

struct MouseDriver {
    int x = 320, y = 96;
    int held = 0;     // buttons down now
    int pressed = 0;  // buttons pressed since the last status call (reported once)
    int cursor_counter = -1;

    bool cursor_shown() const { return cursor_counter >= 0; }
    int row() const { return y / 8 + 1; }
    int col() const { return x / 8 + 1; }

    void press(int button) { held |= button, pressed |= button; }
    void release(int button) { held &= ~button; }
    void move_to_cell(int row, int col);
    // Forgets presses already over, as a press and release inside a pause are never seen.
    void forget_finished_presses() { pressed = 0; }

    void call(int& ax, int& bx, int& cx, int& dx);
};

}  // namespace lumo
