// The headless back end: screen memory that tests read, a scripted keyboard and mouse,
// counted beeps, recorded commands and a fake clock that passes every pause at once.
//
// Each mouse status call takes the next sample of mouse_script, if any, as the state of the
// buttons at that moment: a button down in it that was up is a press given to the mouse
// driver, one up that was down a release. A test may also give the driver presses of its own
// (mouse.move_to_cell, mouse.press, mouse.release), as a terminal delivers a burst of clicks.
//
// When a loop waits for input and none is queued, the back end asks `refill` for more (the
// script of lumokeys feeds it); when refill gives nothing, the wait throws InputExhausted,
// which is no std::exception and so passes through the fault recovery to the driver.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/mouse_driver.hpp"
#include "platform/platform.hpp"

namespace lumo {

struct InputExhausted {
    std::string waiting_for;
};

struct MouseSample {
    int row = 1, col = 1;
    int buttons = 0;
};

class HeadlessPlatform : public Platform {
  public:
    std::deque<std::string> keys;          // the PC keyboard buffer
    std::deque<MouseSample> mouse_script;  // one sample taken by each status call
    MouseDriver mouse;
    bool driver_installed = true;
    double clock = 8 * 3600.0;  // fake time of day, seconds since midnight
    int beeps = 0;              // beeps and tones
    int presents = 0;
    std::vector<std::string> commands_run;
    int command_status = 0;
    std::function<bool()> refill;  // asked for more input; false: none will come
    // While refill is asked: true when a click would end the wait (wait_for_input), false
    // when only a key would (wait_key).
    bool click_awaited = false;

    void push_keys(const std::string& text) {
        for (char c : text) keys.push_back(std::string(1, c));
    }
    void push_key(const std::string& key) { keys.push_back(key); }
    // A press at the cell, seen by the next status call, released at the one after.
    void click(int row, int col, int buttons = mouse_left) {
        mouse_script.push_back({row, col, buttons});
        mouse_script.push_back({row, col, 0});
    }

    void present(bool now) override;
    std::string read_key() override;
    bool read_escape() override;
    bool key_waiting() override;
    std::string wait_key() override;
    void wait_for_input(int max_ms) override;
    void beep() override { ++beeps; }
    void tone(double, double) override { ++beeps; }
    double time_of_day() override;
    void sleep(double seconds) override;
    // Costs no time when a key, a press or a sample that presses a button is already there.
    void sleep_until_press(double seconds) override;
    void forget_presses(bool held_too) override { mouse.forget_presses(held_too); }
    bool mouse_driver_installed() override { return driver_installed; }
    void mouse_interrupt(int& ax, int& bx, int& cx, int& dx) override;
    int run_command(const std::string& command_line) override;

  private:
    bool ask_for_input(bool click);
    bool press_coming() const;
};

}  // namespace lumo
