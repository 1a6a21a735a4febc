/*
 * Turns what curses reads into DOS key strings and mouse driver calls. SgrMouseReader takes the
 * codes one by one, passes ordinary ones on as key events and gathers SGR mouse sequences into
 * mouse events; dos_key translates a key's code, and apply_mouse_report plays a report on the
 * driver. mouse_report builds the same kind of report from curses' own button mask. The reader
 * keeps the unfinished sequence, the time of the last code and the buttons held from call to call,
 * so codes must be fed in the order they arrive. A lone ESC stays held until another code or a
 * call of idle.
 */
#include "terminal/terminal_input.hpp"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <ncursesw/curses.h>

#include <array>
#include <cstring>
#include <utility>

#include "platform/cp437.hpp"

namespace lumo {
namespace {

constexpr std::array<std::pair<int, int>, 16> scan_of_key = {{
    {KEY_UP, scan_up},
    {KEY_DOWN, scan_down},
    {KEY_LEFT, scan_left},
    {KEY_RIGHT, scan_right},
    {KEY_END, scan_end},
    {KEY_LL, scan_end},
    {KEY_IC, scan_ins},
    {KEY_DC, scan_del},
    {KEY_HOME, scan_home},
    {KEY_PPAGE, scan_page_up},
    {KEY_NPAGE, scan_page_down},
    {KEY_A1, scan_home},
    {KEY_C1, scan_end},
    {KEY_A3, scan_page_up},
    {KEY_C3, scan_page_down},
    {KEY_SELECT, scan_end},  // some terminals send End as Select
}};

// The lengths are needed because the first two keys begin with a zero byte, which would end a C
// string. An entry's index plus keypad_code_base is its curses code, both when define_keypad_keys
// binds it and when function_key looks it up.
constexpr KeypadKey keypad_table[] = {
    {"\033Oo", "\0\x35", 2},  // / : scan_keypad_slash
    {"\033Oj", "\0\x37", 2},  // * : scan_keypad_star
    {"\033Om", "-", 1},      {"\033Ok", "+", 1}, {"\033OM", "\r", 1}, {"\033On", ".", 1},
    {"\033Ol", ",", 1},      {"\033OX", "=", 1}, {"\033Op", "0", 1},  {"\033Oq", "1", 1},
    {"\033Or", "2", 1},      {"\033Os", "3", 1}, {"\033Ot", "4", 1},  {"\033Ou", "5", 1},
    {"\033Ov", "6", 1},      {"\033Ow", "7", 1}, {"\033Ox", "8", 1},  {"\033Oy", "9", 1},
};
// The table spells these scan codes out as string bytes, so a change of the constants must stop
// the build.
static_assert(scan_keypad_slash == 0x35 && scan_keypad_star == 0x37);

std::string function_key(int code) {
    std::size_t count = std::size(keypad_table);
    if (code >= keypad_code_base && code < keypad_code_base + static_cast<int>(count)) {
        const KeypadKey& k = keypad_table[code - keypad_code_base];
        return std::string(k.pc_key, k.pc_length);
    }
    if (code == KEY_BACKSPACE) return "\b";
    if (code == KEY_ENTER) return "\r";
    for (auto [key, scan] : scan_of_key)
        if (key == code) return two_byte_key(scan);
    if (code >= KEY_F(1) && code <= KEY_F(12))
        return two_byte_key(scan_of_function_key(code - KEY_F(0)));
    return "";
}

constexpr int esc = 0x1B;

TerminalEvent code_event(int code) {
    TerminalEvent e;
    e.code = {false, code};
    return e;
}

bool is_digit(int code) {
    return code >= '0' && code <= '9';
}

}  // namespace

const KeypadKey* keypad_keys(std::size_t& count) {
    count = std::size(keypad_table);
    return keypad_table;
}

void define_keypad_keys() {
    for (std::size_t i = 0; i < std::size(keypad_table); ++i) {
        define_key(keypad_table[i].sequence, 0);  // whatever the description bound it to
        define_key(keypad_table[i].sequence, keypad_code_base + static_cast<int>(i));
    }
}

std::string dos_key(bool function, int code) {
    if (function) return function_key(code);
    // Enter may arrive as line feed or carriage return and Backspace as 127 or 8; the program sees
    // one form of each.
    if (code == '\n' || code == '\r') return "\r";
    if (code == 127 || code == 8) return "\b";
    if (code >= 0 && code < 0x80) return std::string(1, static_cast<char>(code));
    auto byte = cp437_from_code_point(static_cast<char32_t>(code));
    // A character that code page 437 lacks gives no key at all.
    if (!byte) return "";
    return std::string(1, static_cast<char>(*byte));
}

MouseReport mouse_report(unsigned long bstate) {
    mmask_t s = static_cast<mmask_t>(bstate);
    MouseReport r;
    if (s & REPORT_MOUSE_POSITION) return r;
    // curses can fold a press and its release into one click, so the click bits count in both
    // pressed and released.
    if (s & (BUTTON1_PRESSED | BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED)) r.pressed |= mouse_left;
    if (s & (BUTTON3_PRESSED | BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED)) r.pressed |= mouse_right;
    if (s & (BUTTON1_RELEASED | BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED)) r.released |= mouse_left;
    if (s & (BUTTON3_RELEASED | BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED))
        r.released |= mouse_right;
    return r;
}

void apply_mouse_report(MouseDriver& mouse, const MouseReport& report, const Layout& layout, int y,
                        int x) {
    int pressed = report.pressed;
    if (layout.fits) {
        CellPos at = screen_cell_at(layout, y, x);
        mouse.move_to_cell(at.row, at.col);
    } else {
        // The machine is not on the screen: a left press would work a key out of sight.
        pressed &= ~mouse_left;
    }
    // Press before release: a click that arrives whole is queued by the driver.
    if (pressed) mouse.press(pressed);
    // Releases go through even when the screen does not fit, so a button pressed before the window
    // shrank does not stay down.
    if (report.released) mouse.release(report.released);
}

MouseReport sgr_mouse_report(int b, bool release, int& down) {
    // Bits 2 to 5 are Shift, Meta, Ctrl and motion; 64 and up the wheels and extra buttons.
    constexpr int motion = 32;
    if (b >= 64 || (b & motion)) return {};
    // The modifier bits fall away here: 18 is 16 + 2, Ctrl with the right button, and leaves 2.
    int base = b & 3;
    int button = base == 0 ? mouse_left : base == 2 ? mouse_right : 0;
    if (button == 0) return {};
    MouseReport r;
    // down holds the buttons already reported as pressed, so a repeated press, or a release
    // without a press, gives an empty report.
    if (!release && !(down & button)) r.pressed = button, down |= button;
    if (release && (down & button)) r.released = button, down &= ~button;
    return r;
}

bool keep_sgr_reports_from_curses() {
    const char* kmous = tigetstr("kmous");
    if (kmous == nullptr || kmous == reinterpret_cast<char*>(-1)) return false;
    if (std::strncmp(kmous, "\033[<", 3) != 0) return false;
    // With the binding gone, curses hands the report's bytes over one by one, as SgrMouseReader
    // expects them.
    define_key(kmous, 0);
    return true;
}

TerminalEvents SgrMouseReader::feed(TerminalCode code, long now_ms) {
    TerminalEvents out;
    // The rest of a report long overdue is not coming: what follows is new input.
    if (waits_for_rest() && now_ms - last_ms_ >= wait_ms_) state_ = State::ground;
    // Set after the check above, which needs the time of the code before; the wait thus runs from
    // the latest code, not from the start of the report.
    last_ms_ = now_ms;
    take(code, out);
    return out;
}

TerminalEvents SgrMouseReader::idle(long now_ms) {
    TerminalEvents out;
    // These short beginnings become keys at once, whatever the time; a report cut short is instead
    // dropped, and only after wait_ms_.
    if (state_ == State::escape || state_ == State::bracket || state_ == State::ss3)
        let_go_of_escape(out);
    if (waits_for_rest() && now_ms - last_ms_ >= wait_ms_) state_ = State::ground;
    return out;
}

// One step of the state machine. A code that does not fit the current sequence is taken again from
// the ground state, which never calls back, so the recursion is one level deep.
void SgrMouseReader::take(TerminalCode code, TerminalEvents& out) {
    bool plain = !code.function_key;
    switch (state_) {
        case State::ground:
            if (plain && code.code == esc) {
                state_ = State::escape;
            } else {
                TerminalEvent e;
                e.code = code;
                out.push(e);
            }
            return;
        case State::escape:
            if (plain && code.code == '[') {
                state_ = State::bracket;
                return;
            }
            if (plain && code.code == 'O') {
                state_ = State::ss3;
                return;
            }
            break;
        case State::bracket:
            if (plain && code.code == '<') {
                state_ = State::report;
                fields_ = {};
                // down_ is left alone, since a held button outlasts the report that pressed it.
                field_ = digits_ = 0;
                malformed_ = false;
                return;
            }
            // A control sequence ncurses did not know (a key the terminal description lacks):
            // dropped whole, so that its bytes never become keys of the machine.
            if (plain && code.code >= 0x20 && code.code <= 0x7E) {
                // Bytes from 0x40 up end a sequence and lower ones lead on: in ESC [ 5 ~ the 5
                // moves to State::sequence and the ~ ends it.
                state_ = code.code >= 0x40 ? State::ground : State::sequence;
                return;
            }
            break;
        case State::ss3:
            if (plain && code.code >= 0x40 && code.code <= 0x7E) {
                state_ = State::ground;
                return;
            }
            break;
        case State::sequence:
            if (plain && code.code >= 0x20 && code.code <= 0x7E) {
                if (code.code >= 0x40) state_ = State::ground;
                return;
            }
            // A control character or function key breaks the sequence off. What came before is
            // lost, but this code is not: an ESC here starts a new sequence.
            state_ = State::ground;
            take(code, out);
            return;
        case State::report:
            // Parameter, intermediate and final bytes belong to the report; nothing else can.
            if (plain && code.code >= 0x20 && code.code <= 0x7E) {
                take_report_byte(code.code, out);
                return;
            }
            state_ = State::ground;
            take(code, out);
            return;
    }
    // ESC, ESC "[" or ESC "O" that began nothing: keys, as ncurses gave them.
    let_go_of_escape(out);
    take(code, out);
}

void SgrMouseReader::take_report_byte(int code, TerminalEvents& out) {
    if (is_digit(code)) {
        // The limit keeps the number from growing without bound. A malformed report is still read
        // up to its final byte, so that the rest of it does not turn into keys.
        if (++digits_ > sgr_field_digits) {
            malformed_ = true;
        } else {
            int& f = fields_[static_cast<std::size_t>(field_)];
            f = f * 10 + (code - '0');
        }
    } else if (code == ';') {
        if (digits_ == 0 || field_ + 1 >= static_cast<int>(fields_.size()))
            malformed_ = true;
        else
            ++field_, digits_ = 0;
    } else if (code >= 0x40) {
        finish_report(code, out);
    } else {
        malformed_ = true;  // another parameter or intermediate byte: not a mouse report
    }
}

void SgrMouseReader::finish_report(int final_byte, TerminalEvents& out) {
    state_ = State::ground;
    // Coordinates count from 1 in the report, so 0 is refused; digits_ > 0 refuses an empty last
    // field. ESC [ < 0 ; 10 ; 5 M is a left press at x 9, y 4.
    bool whole = !malformed_ && digits_ > 0 && field_ == 2 && fields_[1] > 0 && fields_[2] > 0;
    if (!whole || (final_byte != 'M' && final_byte != 'm')) return;
    TerminalEvent e;
    e.is_mouse = true;
    e.report = sgr_mouse_report(fields_[0], final_byte == 'm', down_);
    e.x = fields_[1] - 1;
    e.y = fields_[2] - 1;
    // Sent even when the report is empty, as for motion or the wheel, because the position alone
    // still moves the pointer.
    out.push(e);
}

void SgrMouseReader::let_go_of_escape(TerminalEvents& out) {
    out.push(code_event(esc));
    // state_ tells which characters were swallowed after the ESC, so it is reset only after they
    // are given back, in the order they came.
    if (state_ == State::bracket) out.push(code_event('['));
    if (state_ == State::ss3) out.push(code_event('O'));
    state_ = State::ground;
}

}  // namespace lumo
