// The mouse driver as DOS programs saw it, functions 0 to 4, fed by a back end's events.
//
// Positions are in points, 8 per text cell: the cell at row r, column c starts at x = (c-1)*8,
// y = (r-1)*8, and the screen is 640 x 200. The cursor is shown while its counter is 0 (reset
// leaves it at -1, hidden; show adds 1 up to 0, hide takes 1 away), as the DOS driver keeps it.
//
// Every press is kept, with the place it was made, in a queue of mouse_press_queue_limit
// presses: status (function 3) gives the oldest press waiting, one per call, and only when
// none waits the buttons held now at the pointer. So a press made while the machine was busy
// with a key is taken next, however short it was, and presses come out in the order made; a
// button held down is reported by every status call after its own press.
#pragma once

#include <array>
#include <cstddef>

namespace lumo {

inline constexpr int mouse_left = 1;
inline constexpr int mouse_right = 2;

// Presses kept while nobody asks for them; a press beyond them is dropped (its button still
// counts as held). Sixteen is more than anyone clicks during the longest wait of a key.
inline constexpr std::size_t mouse_press_queue_limit = 16;

struct MousePress {
    int buttons = 0;  // the buttons that went down together
    int x = 0, y = 0;
};

struct MouseDriver {
    int x = 320, y = 96;
    int held = 0;     // buttons down now
    int ignored = 0;  // held buttons whose press was forgotten: not reported until released
    int cursor_counter = -1;

    bool cursor_shown() const { return cursor_counter >= 0; }
    int row() const { return y / 8 + 1; }
    int col() const { return x / 8 + 1; }

    // A press at the pointer as it stands: move it there first.
    void press(int buttons);
    void release(int buttons);
    void move_to_cell(int row, int col);
    bool press_waiting() const { return queued_ > 0; }
    std::size_t presses_waiting() const { return queued_; }
    // Drops the presses waiting, and with held_too takes the buttons held now as up until
    // they are released: presses made while a program ran are not given to the machine after
    // it stops.
    void forget_presses(bool held_too) {
        queued_ = 0;
        if (held_too) ignored = held;
    }

    void call(int& ax, int& bx, int& cx, int& dx);

  private:
    std::array<MousePress, mouse_press_queue_limit> queue_{};
    std::size_t first_ = 0, queued_ = 0;
};

}  // namespace lumo
