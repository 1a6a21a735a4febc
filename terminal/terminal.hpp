// The terminal back end: the screen memory drawn with ncursesw, the xterm mouse, the keyboard,
// the bell, a monotonic clock for pauses and the user's text editor for the EDIT commands.
//
//   lumo::TerminalPlatform term;            // screen mode from here (throws when no terminal)
//   if (!term.mouse_driver_installed()) {   // no mouse reporting (TERM=vt100, say)
//       term.close();                       // the normal screen back, then say so and exit
//   }
//   term.on_signal = [&](int sig) { flush files; term.close(); std::exit(0); };
//   ... draw into term.video, term.present(true) after a key ...
//   term.close();                           // or let the destructor do it
//
// SIGINT, SIGTERM and SIGHUP never stop the program behind its back: the next call into the
// back end (reading keys, waiting, presenting) calls on_signal with the signal number, from
// ordinary code, so it may write files, close the terminal, exit or throw. Without on_signal
// the back end closes the terminal and exits with status 128 + the signal number. The terminal
// is also restored on a crash (fatal signals) and at std::exit.
//
// Only one TerminalPlatform may be open at a time (curses keeps one global screen).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/mouse_driver.hpp"
#include "platform/platform.hpp"

namespace lumo {

class PasteCodes;  // terminal_paste.hpp

struct TerminalEvent;

class TerminalPlatform : public Platform {
  public:
    TerminalPlatform();
    ~TerminalPlatform() override;
    TerminalPlatform(const TerminalPlatform&) = delete;
    TerminalPlatform& operator=(const TerminalPlatform&) = delete;

    // Why the terminal named by $TERM cannot be used ("" when its description is found);
    // asks the terminal description only, before a TerminalPlatform exists.
    static std::string unknown_terminal_type();
    // Whether the terminal named by $TERM reports the mouse; asks the terminal description
    // only, so it may be called before a TerminalPlatform exists and draws nothing.
    static bool mouse_available();

    // Leaves screen mode and restores the terminal; every later call does nothing (reads give
    // no key). Safe to call more than once.
    void close();
    bool is_open() const;

    // Called with SIGINT, SIGTERM or SIGHUP once for each that arrives (see above).
    std::function<void(int signal)> on_signal;
    // The last of those signals received, or 0.
    static int signal_pending();

    MouseDriver mouse;

    // Frames sent to the terminal so far (for tools that check the refresh rate).
    long frames_sent() const;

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
    void forget_presses(bool held_too) override;
    bool mouse_driver_installed() override;
    void mouse_interrupt(int& ax, int& bx, int& cx, int& dx) override;
    int run_command(const std::string& command_line) override;

  private:
    struct Screen;
    std::unique_ptr<Screen> screen_;

    void pump(int timeout_ms);
    void look_while_busy();
    void pause_for(double seconds, bool until_press);
    void take_event(const TerminalEvent& e);
    void take_codes(const PasteCodes& codes, long now_ms);
    void flush(bool now);
    void notice_signals();
    void leave_screen_mode();
    void enter_screen_mode();
    void suspend();
};

}  // namespace lumo
