// The web page back end: the screen memory drawn on the page's canvas, the page's keyboard and
// mouse, Web Audio for the speaker, and the page's own viewer and editor for the EDIT commands.
// Built with emscripten only; the page script (web/) provides the `lumoPage` object it calls.
//
//   lumo::BrowserPlatform page;        // the page's events go to it (page_exports.cpp)
//   lumo::start_up(m, page);
//   while (!m.ended) {                 // main_loop, giving the page its turns
//       lumo::main_loop_pass(m);
//       page.between_passes();
//   }
//
// The calculator's loops block; built with ASYNCIFY, every wait of the back end (the idle
// loop's wait for input, a pause, the editor) hands the page back to the browser until it
// ends, whatever input is waiting, and between the passes of a running program the page gets
// a turn every few milliseconds, so that it keeps drawing and answering. Nothing else gives the
// page a turn: reading a key or presenting a frame never does, so the code that does only that (the
// instructions, the decimal library) needs no ASYNCIFY instrumentation. Input arrives during
// the turns, from the page's event handlers, through the exported functions of page_exports.cpp.
//
// A wait for input ends when input arrives, or after a second at the latest: whatever shorter
// time the caller asks (the idle loop's 50 ms), the page's input ends it as soon, and an idle
// page costs no wake-ups.
//
// Files live in the page's memory (emscripten's file system); the files named in
// bounded_files are cut to their newest lines when they pass their limit, so that a program
// left running does not fill the page's memory with its tape or trace.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/mouse_driver.hpp"
#include "platform/platform.hpp"

namespace lumo {

struct BoundedFile {
    std::string path;
    std::size_t limit = 0;  // bytes past which the file is cut
    std::size_t keep = 0;   // bytes of newest lines it is cut to
};

class BrowserPlatform : public Platform {
  public:
    BrowserPlatform();
    BrowserPlatform(const BrowserPlatform&) = delete;
    BrowserPlatform& operator=(const BrowserPlatform&) = delete;

    MouseDriver mouse;
    int beeps = 0;  // beeps and tones so far, as the headless back end counts them
    std::vector<BoundedFile> bounded_files;

    // Between two passes of the main loop: the page's turn once a slice of running has passed.
    void between_passes();

    // From the page: a PC key (browser_keys.hpp), a mouse report at a cell, the pointer
    // leaving or entering the canvas (the mouse cursor is drawn only while it is over it).
    void take_key(const std::string& pc_key);
    void take_mouse(int row, int col, int pressed, int released);
    void take_pointer_over(bool over) { pointer_over_ = over; }

    void present(bool now) override;
    std::string read_key() override;
    bool key_waiting() override;
    void forget_typed_keys() override;
    std::string wait_key() override;
    void wait_for_input(int max_ms) override;
    void beep() override;
    void tone(double hz, double seconds) override;
    double time_of_day() override;
    void sleep(double seconds) override;
    void sleep_until_press(double seconds) override;
    void forget_presses(bool held_too) override;
    bool mouse_driver_installed() override { return true; }
    void mouse_interrupt(int& ax, int& bx, int& cx, int& dx) override;
    int run_command(const std::string& command_line) override;

  private:
    std::deque<std::string> keys_;
    std::array<std::uint16_t, screen_rows * screen_cols> shown_{};
    int shown_cursor_ = -2;  // the text cursor as last drawn: -1 hidden, else cell and shape
    bool shown_valid_ = false;
    bool pointer_over_ = false;  // until the page says the pointer is over the canvas
    int passes_until_clock_ = 0;
    double last_yield_ms_ = 0;
    long inputs_ = 0;       // keys and mouse reports taken so far
    long inputs_seen_ = 0;  // of those, the ones taken when a wait last ended

    void draw();
    void refuse_wait_in_hot_code(const char* wait) const;
    void yield_to_page();
    void wait_ms(double ms);
    void wait_for_more(double max_ms);
    void pause_for(double seconds, bool until_press);
};

}  // namespace lumo
