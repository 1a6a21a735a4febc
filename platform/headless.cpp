/*
 * Plays the keyboard, the mouse and the clock from queues and a counter, so that no wait takes
 * real time. A wait looks at the queues first, then asks refill through ask_for_input, and throws
 * when nothing new has come. Mouse samples stay queued until a status call takes them, so a wait
 * for input can end before the driver has seen the click.
 */
#include "platform/headless.hpp"

#include <cmath>

namespace lumo {

void HeadlessPlatform::present(bool) {
    ++presents;
}

std::string HeadlessPlatform::read_key() {
    if (keys.empty()) return "";
    std::string k = keys.front();
    keys.pop_front();
    return k;
}

bool HeadlessPlatform::read_escape() {
    if (keys.empty()) return false;
    // The front key is taken off even when it is not Escape.
    bool escape = keys.front() == "\x1b";
    keys.pop_front();
    return escape;
}

bool HeadlessPlatform::key_waiting() {
    return !keys.empty();
}

bool HeadlessPlatform::ask_for_input(bool click) {
    auto waiting = [this] { return keys.size() + mouse_script.size() + mouse.presses_waiting(); };
    std::size_t before = waiting();
    click_awaited = click;
    bool given = refill && refill();
    click_awaited = false;
    // The queues must have grown as well: a refill that returned true but queued nothing would
    // otherwise keep wait_key looping forever.
    return given && waiting() > before;
}

std::string HeadlessPlatform::wait_key() {
    refuse_wait_in_hot_code("wait_key");
    // Asked again in a loop, since a refill may add mouse input alone, which ends no wait for a
    // key.
    while (keys.empty()) {
        if (!ask_for_input(false)) throw InputExhausted{"a key"};
    }
    return read_key();
}

void HeadlessPlatform::wait_for_input(int) {
    refuse_wait_in_hot_code("wait_for_input");
    if (!keys.empty() || !mouse_script.empty() || mouse.press_waiting()) return;
    if (!ask_for_input(true)) throw InputExhausted{"a key or a click"};
}

double HeadlessPlatform::time_of_day() {
    // The clock itself runs on past midnight: 90000 seconds read as 3600.
    return std::fmod(clock, 86400.0);
}

void HeadlessPlatform::sleep(double seconds) {
    refuse_wait_in_hot_code("sleep");
    if (seconds > 0) clock += seconds;
}

bool HeadlessPlatform::press_coming() const {
    if (!keys.empty() || mouse.press_waiting()) return true;
    // Buttons newly down count, not those held: with 1 held, a sample of 3 leaves 2, a press,
    // while a sample of 1 leaves 0.
    return !mouse_script.empty() && (mouse_script.front().buttons & ~mouse.held) != 0;
}

void HeadlessPlatform::sleep_until_press(double seconds) {
    refuse_wait_in_hot_code("sleep_until_press");
    if (!press_coming()) sleep(seconds);
}

void HeadlessPlatform::mouse_interrupt(int& ax, int& bx, int& cx, int& dx) {
    if (ax == 3 && !mouse_script.empty()) {
        MouseSample s = mouse_script.front();
        mouse_script.pop_front();
        // The pointer moves first, so that the buttons change at the sample's own cell.
        mouse.move_to_cell(s.row, s.col);
        if (int up = mouse.held & ~s.buttons) mouse.release(up);
        if (int down = s.buttons & ~mouse.held) mouse.press(down);
    }
    mouse.call(ax, bx, cx, dx);
}

int HeadlessPlatform::run_command(const std::string& command_line) {
    refuse_wait_in_hot_code("run_command");
    commands_run.push_back(command_line);
    return command_status;
}

}  // namespace lumo
