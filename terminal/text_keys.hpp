// The bytes a terminal sends for its keys, as the PC keys the machine reads (Platform::read_key),
// for the text mode, which reads the terminal without curses and asks it for no mode of its
// own. A pure decoder fed one byte at a time with an explicit clock:
//
//   TextKeyDecoder keys(25);
//   for each byte read:   keys.feed(byte, now_ms, out);
//   when nothing came:    keys.idle(now_ms, out);   // a lone ESC once its wait has passed
//
// Characters are their code-page-437 bytes (UTF-8 decoded; one code page 437 lacks gives
// nothing); Enter (CR, or LF from a pipe, CR LF once) "\r"; Backspace (DEL or BS) "\b"; the
// cursor and editing keys and F1 to F12 "\0" + scan code, in the forms of xterm, the Linux
// console, rxvt and VT terminals (CSI and SS3, with or without modifiers); the keypad's own
// codes, should the terminal send them, as screen mode takes them. A sequence known to none of
// these is dropped whole and never becomes keys. Memory stays the same whatever the input.
#pragma once

#include <string>
#include <vector>

namespace lumo {

class TextKeyDecoder {
  public:
    explicit TextKeyDecoder(int escape_wait_ms) : wait_ms_(escape_wait_ms) {}

    void feed(unsigned char byte, long now_ms, std::vector<std::string>& keys);
    // Nothing more has come: an ESC held longer than the wait is the Esc key (and an ESC [ or
    // ESC O that began nothing, Esc and the character).
    void idle(long now_ms, std::vector<std::string>& keys);
    // A sequence is begun and its rest awaited.
    bool holding() const { return state_ != State::ground; }

  private:
    enum class State { ground, escape, csi, ss3, linux_function, utf8 };
    static constexpr std::size_t longest_parameters = 16;

    State state_ = State::ground;
    int wait_ms_;
    long since_ms_ = 0;
    std::string parameters_;  // of a CSI sequence, bounded
    bool too_long_ = false;
    char32_t code_point_ = 0;
    int continuation_left_ = 0;
    bool after_cr_ = false;

    void ground(unsigned char byte, std::vector<std::string>& keys);
    void finish_csi(unsigned char final_byte, std::vector<std::string>& keys);
    void finish_ss3(unsigned char final_byte, std::vector<std::string>& keys);
};

}  // namespace lumo
