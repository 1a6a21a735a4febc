// The text mode's back end: the machine without its picture, for screen readers, braille
// displays and terminals that cannot show the picture (TERM=dumb). Keys are read one at a
// time (raw mode on a terminal: no echo, no Enter needed, Ctrl-S and Ctrl-\ keys too; from a
// pipe as they come); what the machine does goes out as plain UTF-8 lines, never an escape
// sequence. The lines themselves are the program's to make (core/text_report.hpp): this back
// end writes them, asks for them after every key and pass and before every wait, and hands
// every key read to the program first.
//
//   lumo::TextPlatform text;                          // raw mode from here (on a terminal)
//   text.on_present = [&] { report.tell_changes(); };
//   text.on_key = [&](const std::string& k) { return report.key_read(k); };
//   text.on_signal = [&](int sig) { ... shut down ... };
//   ... text.write_line("...") ...
//   text.close();                                     // the terminal's modes back
//
// The stop signals (terminal_signals.hpp) and the end of the input (a closed terminal, the end
// of a pipe, an output nobody reads any more) reach on_signal from ordinary code, the end of
// the input as SIGHUP; without on_signal the back end closes and exits 128 + the signal.
// Ctrl-Z (SIGTSTP) gives the terminal its modes back, stops, and takes raw mode again after
// SIGCONT. The editor of the EDIT commands runs in the terminal in its ordinary modes.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/mouse_driver.hpp"
#include "platform/platform.hpp"
#include "terminal/text_keys.hpp"

namespace lumo {

class TextPlatform : public Platform {
  public:
    explicit TextPlatform(int in_fd = 0, int out_fd = 1);
    ~TextPlatform() override;
    TextPlatform(const TextPlatform&) = delete;
    TextPlatform& operator=(const TextPlatform&) = delete;

    // The terminal's modes back and every line written; later calls read no key. Safe to call
    // more than once.
    void close();

    // One line of UTF-8 text and its end; written at the next wait or key, or at once when
    // the output has gathered enough (a run prints fast).
    void write_line(const std::string& utf8);

    std::function<void()> on_present;
    std::function<bool(const std::string& pc_key)> on_key;
    std::function<void(int signal)> on_signal;
    // The line a beep or a tone writes.
    std::string beep_line = "bip";

    void present(bool now) override;
    std::string read_key() override;
    bool read_escape() override;
    bool key_waiting() override;
    void forget_typed_keys() override;
    std::string wait_key() override;
    void wait_for_input(int max_ms) override;
    void beep() override;
    void tone(double hz, double seconds) override;
    double time_of_day() override;
    void sleep(double seconds) override;
    void sleep_until_press(double seconds) override;
    void forget_presses(bool) override {}
    bool mouse_driver_installed() override { return false; }
    void mouse_interrupt(int& ax, int& bx, int& cx, int& dx) override;
    int run_command(const std::string& command_line) override;

  private:
    int in_fd_, out_fd_;
    bool raw_ = false, open_ = true, input_ended_ = false, output_lost_ = false;
    TextKeyDecoder decoder_{25};
    std::deque<std::string> keys_;
    std::string pending_;  // lines not yet written
    long last_flush_ms_ = 0, last_look_ms_ = 0;
    int busy_calls_ = 0;
    int signals_seen_ = 0;
    bool end_told_ = false;
    MouseDriver mouse_;

    void enter_raw_mode();
    void leave_raw_mode();
    void pump(int timeout_ms);
    void look_while_busy();
    void flush();
    void tell(bool drawn = true);
    void notice_signals();
    void notice_input_end();
    void stop_for(int signal);
    void pause_for(double seconds, bool until_key);
    std::string take_key();
};

}  // namespace lumo
