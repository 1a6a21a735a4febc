#include "platform/mouse_driver.hpp"

#include <algorithm>

namespace lumo {

void MouseDriver::move_to_cell(int row, int col) {
    x = (std::clamp(col, 1, 80) - 1) * 8;
    y = (std::clamp(row, 1, 25) - 1) * 8;
}

void MouseDriver::call(int& ax, int& bx, int& cx, int& dx) {
    switch (ax) {
        case 0:  // reset: installed, two buttons, cursor hidden in the middle
            ax = -1, bx = 2;
            x = 320, y = 96, cursor_counter = -1, pressed = 0;
            break;
        case 1:
            if (cursor_counter < 0) ++cursor_counter;
            break;
        case 2:
            --cursor_counter;
            break;
        case 3:
            // A press is reported once; a button still down is reported by held. Keeping it
            // in pressed would report it again after its release.
            bx = held | pressed, cx = x, dx = y;
            pressed = 0;
            break;
        case 4:
            x = std::clamp(cx, 0, 639), y = std::clamp(dx, 0, 199);
            break;
        default:
            break;
    }
}

}  // namespace lumo
