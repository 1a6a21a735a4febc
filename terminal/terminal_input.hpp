// Terminal input as the DOS programs saw it: keys become the characters and two-byte keys of
// the PC keyboard, mouse reports move the mouse driver's pointer and buttons. Pure functions
// over the codes ncursesw gives (keep_sgr_reports_from_curses aside); no terminal is needed.
//
// SGR mouse reports ("ESC [ < b ; x ; y M", "m" on release) are read here, not by ncurses:
// libncursesw 6.4 overruns a buffer of its own on a report of many fields. The back end takes
// the report off ncurses' key table, so it arrives as plain codes, and feeds every code to an
// SgrMouseReader:
//
//   for each code of wget_wch:  for (auto& e : reader.feed({fk, code}, now_ms)) handle(e);
//   once wget_wch gives ERR:    for (auto& e : reader.idle(now_ms)) handle(e);
//
// where handle treats e.code as before (dos_key, KEY_MOUSE of an X10 terminal, KEY_RESIZE) and
// passes a report to apply_mouse_report.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/mouse_driver.hpp"
#include "platform/platform.hpp"
#include "terminal/terminal_frame.hpp"

namespace lumo {

// The PC key for one code of wget_wch: function_key when it returned KEY_CODE_YES.
// Enter gives "\r", Backspace "\b", Esc "\x1b", the cursor keys and F1 to F12 "\0" + scan
// code, a Unicode character its code-page-437 byte, a key of the numeric keypad (below) its
// PC key; a key with no PC counterpart gives "".
std::string dos_key(bool function_key, int code);

// The numeric keypad in application mode (DECKPAM, ESC =, which screen mode asks for): each
// key sends a code of its own, "ESC O" and a letter, so that its / and * can be a calculator's
// ÷ and x. Its digits, point, comma, + - and Enter are the main keyboard's characters. xterm
// sends the plain characters all the same while Num Lock is on, unless its special Num Lock
// handling (private mode 1035) is off meanwhile; other terminals pass that mode over.
inline constexpr const char* application_keypad_on = "\033=\033[?1035l";
inline constexpr const char* application_keypad_off = "\033>\033[?1035h";
struct KeypadKey {
    const char* sequence;  // what the terminal sends
    const char* pc_key;    // the PC key it is (see dos_key), NUL-safe through its length
    std::size_t pc_length;
};
// The keypad keys, in the order of their codes from keypad_code_base.
const KeypadKey* keypad_keys(std::size_t& count);
inline constexpr int keypad_code_base = 0x7E00;  // above every key code of ncurses
// Binds every keypad sequence to its code in the current screen's key table, replacing what
// the terminal description bound it to (xterm's ka1 is keypad 7, not Home). Call after
// keypad().
void define_keypad_keys();

// What one ncurses mouse event says about the buttons. A motion report (REPORT_MOUSE_POSITION)
// presses and releases nothing, whatever button bits ncurses puts beside it.
struct MouseReport {
    int pressed = 0;   // mouse_left / mouse_right bits that went down
    int released = 0;  // bits that came up
    bool operator==(const MouseReport&) const = default;
};
MouseReport mouse_report(unsigned long bstate);

// Moves the pointer to the cell under terminal cell (y, x) and applies the buttons. A drag
// reports no buttons, so the held state comes only from presses and releases.
void apply_mouse_report(MouseDriver& mouse, const MouseReport& report, const Layout& layout, int y,
                        int x);

// One code of wget_wch: function_key when it returned KEY_CODE_YES.
struct TerminalCode {
    bool function_key = false;
    int code = 0;
    bool operator==(const TerminalCode&) const = default;
};

// A code to handle as wget_wch gave it, or a whole SGR mouse report.
struct TerminalEvent {
    bool is_mouse = false;
    TerminalCode code;   // when !is_mouse
    MouseReport report;  // when is_mouse: the buttons,
    int y = 0, x = 0;    // and the terminal cell under the pointer, from 0
    bool operator==(const TerminalEvent&) const = default;
};

// What one code gives back: at most a held ESC and "[" let go, then the code itself.
class TerminalEvents {
  public:
    void push(const TerminalEvent& e) {
        if (count_ < items_.size()) items_[count_++] = e;
    }
    std::size_t size() const { return count_; }
    const TerminalEvent& operator[](std::size_t i) const { return items_[i]; }
    const TerminalEvent* begin() const { return items_.data(); }
    const TerminalEvent* end() const { return items_.data() + count_; }

  private:
    std::array<TerminalEvent, 3> items_{};
    std::size_t count_ = 0;
};

// Longest number a report field may have; a longer one makes the report malformed.
inline constexpr int sgr_field_digits = 5;

// Takes SGR mouse reports out of the codes of wget_wch; every other code passes through, in
// order. A report is exactly three fields of 1 to sgr_field_digits digits and a final M or m,
// coordinates from 1; any other shape is dropped whole, up to its final byte (0x40 to 0x7E),
// and never becomes keys. A code that cannot be part of one (a control, a function key, a
// non-ASCII character) drops the report and is then read afresh: an ESC may begin the next.
// Any other control sequence that reaches it whole (ESC [ ... final byte, ESC O final byte)
// is one ncurses did not know, a key the terminal description lacks: it is dropped too.
// A report that has had no code for wait_ms when the next comes is taken as cut short and
// dropped first. Memory stays the same whatever the input.
class SgrMouseReader {
  public:
    explicit SgrMouseReader(int wait_ms) : wait_ms_(wait_ms) {}

    TerminalEvents feed(TerminalCode code, long now_ms);
    // wget_wch has nothing more. It gives an ESC only once its escape delay has passed without
    // the rest of a key, so a held ESC (or ESC "[") is the Esc key now; a report begun stays
    // for its rest until wait_ms has passed.
    TerminalEvents idle(long now_ms);
    // The terminal reported nothing for a while (another program ran): no button is down.
    void forget_buttons() { down_ = 0; }

  private:
    // After ESC; ESC [; ESC [ <; ESC O; ESC [ with parameter or intermediate bytes.
    enum class State { ground, escape, bracket, report, ss3, sequence };
    State state_ = State::ground;
    int wait_ms_;
    long last_ms_ = 0;
    std::array<int, 3> fields_{};
    int field_ = 0;   // index of the field being read
    int digits_ = 0;  // digits of that field so far
    bool malformed_ = false;
    int down_ = 0;  // mouse_left / mouse_right held as the reports tell

    void take(TerminalCode code, TerminalEvents& out);
    void take_report_byte(int code, TerminalEvents& out);
    void finish_report(int final_byte, TerminalEvents& out);
    void let_go_of_escape(TerminalEvents& out);
    bool waits_for_rest() const { return state_ == State::report || state_ == State::sequence; }
};

// The one call into curses here: on a terminal with SGR mouse reports (kmous "\E[<") takes the
// report off the current screen's key table, so that it reaches SgrMouseReader as plain codes;
// ncurses keeps reading X10 reports ("\E[M"). Call after keypad and mousemask. True when the
// terminal reports in SGR.
bool keep_sgr_reports_from_curses();

// The buttons of one SGR report (b, and M or m) given the buttons down before it; updates
// down. A motion report (b with 32 set) only moves the pointer, whatever button it names:
// terminals name the button held in a drag, and some the last one pressed while none is down.
// A press of a button already down, or a release of one not down, only moves the pointer; the
// middle button, the wheels and the extra buttons (b of 64 or more) press nothing.
MouseReport sgr_mouse_report(int b, bool release, int& down);

}  // namespace lumo
