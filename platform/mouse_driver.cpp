#include "platform/mouse_driver.hpp"

#include <algorithm>

namespace lumo {

void MouseDriver::press(int buttons) {
    held |= buttons;
    ignored &= ~buttons;
    if (queued_ == queue_.size()) return;
    queue_[(first_ + queued_) % queue_.size()] = {buttons, x, y};
    ++queued_;
}

void MouseDriver::release(int buttons) {
    held &= ~buttons;
    ignored &= ~buttons;
}

void MouseDriver::move_to_cell(int row, int col) {
    x = (std::clamp(col, 1, 80) - 1) * 8;
    y = (std::clamp(row, 1, 25) - 1) * 8;
}

void MouseDriver::call(int& ax, int& bx, int& cx, int& dx) {
    switch (ax) {
        case 0:  // reset: installed, two buttons, cursor hidden in the middle, nothing waiting
            ax = -1, bx = 2;
            x = 320, y = 96, cursor_counter = -1;
            queued_ = 0;
            break;
        case 1:
            if (cursor_counter < 0) ++cursor_counter;
            break;
        case 2:
            --cursor_counter;
            break;
        case 3:
            if (queued_ > 0) {
                // Where and what the press was, even if the pointer has moved or the button
                // come up since.
                const MousePress& p = queue_[first_];
                bx = p.buttons, cx = p.x, dx = p.y;
                first_ = (first_ + 1) % queue_.size();
                --queued_;
            } else {
                bx = held & ~ignored, cx = x, dx = y;
            }
            break;
        case 4:
            x = std::clamp(cx, 0, 639), y = std::clamp(dx, 0, 199);
            break;
        default:
            break;
    }
}

}  // namespace lumo
