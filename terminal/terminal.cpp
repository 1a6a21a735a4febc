#include "terminal/terminal.hpp"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <vector>

#include "platform/cp437.hpp"
#include "platform/files.hpp"
#include "terminal/editor_copies.hpp"
#include "terminal/terminal_caps.hpp"
#include "terminal/terminal_colours.hpp"
#include "terminal/terminal_editor.hpp"
#include "terminal/terminal_frame.hpp"
#include "terminal/terminal_input.hpp"
#include "terminal/terminal_paste.hpp"
#include "terminal/terminal_settle.hpp"
#include "terminal/terminal_signals.hpp"

namespace lumo {
namespace {

using Clock = std::chrono::steady_clock;

// ncurses asks only for press and release reports; any-motion tracking is ours to switch (and
// mouse_reports_off switches every report off).
constexpr const char* motion_on = "\033[?1003h";
// Reports in the SGR form whatever the terminal description says, read by SgrMouseReader: in
// the X10 form that ncurses reads, a terminal naming the last button in its motion reports
// (rxvt-unicode) makes every move a press. A terminal that sends X10 all the same knows no
// SGR: it is then asked for motion only while a button is held (drag_motion_on).
constexpr const char* sgr_on = "\033[?1006h";
constexpr const char* drag_motion_on = "\033[?1003l\033[?1002h";
// What else puts the terminal back before its description is read (a crash while starting):
// the keypad and cursor keys as normal, plain attributes, the cursor shown, the normal
// screen. Once curses runs, the description's own texts stand for these.
constexpr const char* early_reset = "\033[?1l\033>\033[0m\033[?25h\033[?1049l";
// 25 ms holds a mouse report that arrives in two pieces; a shorter delay splits it into a
// stray ESC (which would stop a running program) and text.
constexpr int escape_delay_ms = 25;
// A paste whose end mark is this late is taken as it stands.
constexpr int paste_wait_ms = 1000;
constexpr std::size_t key_buffer_limit = 256;
constexpr int ctrl_z = 26;
constexpr int input_check_us = 1000;  // reads between polls of a busy program
// A busy program calls read_key (or read_escape) and present several million times a second;
// the clock is looked at on every 64th call only, since reading it costs more than the rest of
// those calls. 64 calls take some ten microseconds of a run, so ESC and frames still come
// well within their millisecond.
constexpr int busy_call_stride = 64;

TerminalPlatform* live = nullptr;

void close_live_at_exit() {
    if (live) live->close();
}

void use_utf8_ctype() {
    // Only the character type: numbers must keep printing with a point.
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Ctrl-S and Ctrl-Q are keys, not flow control that would freeze the screen until Ctrl-Q, and
// Ctrl-\ is a key, not a quit signal that could end the machine by a slip of the hand. Ctrl-Z
// is a key too, which suspends the program only once it has given the terminal back: as the
// terminal's suspend character it would stop the whole job at once (make run's make with it),
// and the shell would take the terminal while the program still draws. The modes become
// curses' program modes, which it puts back after the editor or a suspension; the shell's own
// come back with endwin and after a crash.
void keep_control_keys(int fd) {
    termios modes{};
    if (tcgetattr(fd, &modes) != 0) return;
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
    modes.c_cc[VSUSP] = _POSIX_VDISABLE;
    if (tcsetattr(fd, TCSANOW, &modes) == 0) def_prog_mode();
}

// Milliseconds left until a deadline, rounded up: a wait cut short by rounding down would spin
// through its last fraction of a millisecond.
int ms_until(Clock::time_point deadline) {
    auto us =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    return us <= 0 ? 0 : static_cast<int>((us + 999) / 1000);
}

double seconds_since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

long ms_of(Clock::time_point t) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count());
}

bool screen_is_blank(const std::array<std::uint8_t, screen_bytes>& video) {
    for (std::size_t i = 0; i < video.size(); i += 2)
        if (video[i] != ' ' && video[i] != 0) return false;
    return true;
}

}  // namespace

struct TerminalPlatform::Screen {
    SCREEN* scr = nullptr;
    WINDOW* input = nullptr;  // 1 x 1 pad: reading from stdscr would refresh it unasked
    int in_fd = STDIN_FILENO, out_fd = STDOUT_FILENO;
    bool input_lost = false;
    ColourMode mode = ColourMode::monochrome;
    int colors = 0, pairs = 0;
    std::vector<bool> pair_ready = std::vector<bool>(258, false);
    Layout layout;
    Frame shown{};
    std::array<std::uint8_t, screen_bytes> shown_video{};  // the screen memory of `shown`
    int shown_mouse = -1;                                  // and its mouse cursor cell
    bool shown_valid = false;
    int cursor_shape = -1;
    Clock::time_point last_sent = Clock::now() - std::chrono::seconds(1);
    Clock::time_point last_check = Clock::now() - std::chrono::seconds(1);
    bool pending = false;
    int reads_left = 0, presents_left = 0;  // busy calls until the clock is read again
    long frames = 0;
    std::deque<std::string> keys;
    long inputs = 0;  // keys and mouse reports read so far
    // A mouse report arriving in pieces is held as long as ncurses holds a key's.
    SgrMouseReader reader{escape_delay_ms};
    // Taken before the mouse reader: what is pasted is one paste, not keys.
    PasteReader paste{paste_wait_ms};
    int signals_seen = 0;
    bool suspend_key = false;  // Ctrl-Z was typed: suspend once the input is read
    bool mouse_ok = false;
    bool x10_reports = false;  // the terminal answered in X10 form: no motion without a button
    std::string cursor_style;  // DECSCUSR-like "Ss" of the terminal description, if any
    int cursor_y = -1, cursor_x = -1;

    // The curses attributes and colour pair of each VGA attribute, once the colours are set.
    struct CellLook {
        attr_t attrs = 0;
        int pair = 0;
        bool ready = false;
    };
    std::array<CellLook, 256> looks{};

    void start_colours();
    void start_mouse();
    int pair_for(std::uint8_t attr);
    const CellLook& look_for(std::uint8_t attr);
    void draw_cell(int index, std::uint16_t cell);
    void draw_small_message();
    void resize();
};

void TerminalPlatform::Screen::start_colours() {
    if (!has_colors() || start_color() != OK) return;
    colors = COLORS, pairs = COLOR_PAIRS;
    mode = choose_colour_mode(colors, can_change_color(), tigetflag("RGB") > 0);
    // Fewer pairs than attributes: share them across brightness, or do without colour.
    if (mode != ColourMode::monochrome && pairs < 256)
        mode = pairs >= 64 ? ColourMode::eight : ColourMode::monochrome;
    if (mode == ColourMode::changeable) {
        for (int i = 0; i < 16; ++i) {
            const Rgb& c = vga_palette[static_cast<std::size_t>(i)];
            init_extended_color(changeable_base(colors) + i, curses_level(c.r), curses_level(c.g),
                                curses_level(c.b));
        }
    }
}

void TerminalPlatform::Screen::start_mouse() {
    mmask_t got = mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
    // Without this a short press and release arrive as one click and a held button is lost.
    mouseinterval(0);
    mouse_ok = got != 0 && has_mouse();
    // libncursesw 6.4 overruns a buffer of its own taking apart an SGR report of many fields:
    // SgrMouseReader reads them instead. Again after every mousemask, to be sure.
    keep_sgr_reports_from_curses();
    // ncurses' own mode switch must reach the terminal first: it would undo motion tracking.
    wnoutrefresh(stdscr);
    doupdate();
    if (mouse_ok)
        write_all(out_fd, std::string(sgr_on) + (x10_reports ? drag_motion_on : motion_on));
}

int TerminalPlatform::Screen::pair_for(std::uint8_t attr) {
    if (mode == ColourMode::monochrome) return 0;
    int key = pair_key(attr, mode);
    int pair = pair_number(key, mode, pairs);
    if (!pair_ready[static_cast<std::size_t>(pair)]) {
        CellStyle s = style_for(key_attr(pair_key_of(pair, mode, pairs), mode), mode, colors);
        init_extended_pair(pair, s.fg, s.bg);
        pair_ready[static_cast<std::size_t>(pair)] = true;
    }
    return pair;
}

const TerminalPlatform::Screen::CellLook& TerminalPlatform::Screen::look_for(std::uint8_t attr) {
    CellLook& look = looks[attr];
    if (!look.ready) {
        // Worked out once per attribute: the nearest terminal colour is a search.
        CellStyle s = style_for(attr, mode, colors);
        look.attrs = A_NORMAL;
        if (s.bold) look.attrs |= A_BOLD;
        if (s.reverse) look.attrs |= A_REVERSE;
        look.pair = pair_for(attr);
        look.ready = true;
    }
    return look;
}

void TerminalPlatform::Screen::draw_cell(int index, std::uint16_t cell) {
    auto ch = static_cast<std::uint8_t>(cell & 0xFF);
    const CellLook& look = look_for(static_cast<std::uint8_t>(cell >> 8));
    int pair = look.pair;
    wchar_t text[2] = {static_cast<wchar_t>(cp437_code_point(ch)), 0};
    cchar_t cc;
    setcchar(&cc, text, look.attrs, 0, &pair);
    mvwadd_wch(stdscr, layout.top + index / screen_cols, layout.left + index % screen_cols, &cc);
}

void TerminalPlatform::Screen::draw_small_message() {
    werase(stdscr);
    const std::string lines[] = {
        "Finestra troppo piccola: servono 80 x 25 caratteri",
        "(ora " + std::to_string(COLS) + " x " + std::to_string(LINES) + ")",
        "Allargare la finestra, oppure Ctrl-C per uscire",
    };
    const int count = static_cast<int>(std::size(lines));
    // Centred both ways; a window narrower than a line shows its start.
    int y = std::max((LINES - count) / 2, 0);
    for (int i = 0; i < count && y + i < LINES; ++i) {
        int width = static_cast<int>(lines[i].size());
        mvwaddnstr(stdscr, y + i, std::max((COLS - width) / 2, 0), lines[i].c_str(), COLS);
    }
}

void TerminalPlatform::Screen::resize() {
    winsize ws{};
    if (ioctl(out_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        resize_term(ws.ws_row, ws.ws_col);
    layout = layout_for(LINES, COLS);
    werase(stdscr);
    clearok(curscr, TRUE);
    shown_valid = false;
    cursor_shape = cursor_y = cursor_x = -1;  // whatever ran meanwhile may have changed it
}

TerminalPlatform::TerminalPlatform() : screen_(std::make_unique<Screen>()) {
    if (live) throw std::logic_error("a terminal screen is already open");
    Screen& s = *screen_;
    if (!isatty(s.in_fd) || !isatty(s.out_fd))
        throw std::runtime_error("lumo needs a terminal: standard input and output are not one");
    use_utf8_ctype();
    // Before curses starts: the modes to put back after a crash, and our handlers in place so
    // that ncurses installs none of its own.
    install_terminal_signals(s.in_fd, s.out_fd,
                             std::string(mouse_reports_off) + paste_mode_off + early_reset);
    s.signals_seen = terminal_signals_received();  // those of an earlier screen are old news
    s.scr = newterm(nullptr, stdout, stdin);
    if (s.scr == nullptr) {
        remove_terminal_signals();
        const char* term = std::getenv("TERM");
        throw std::runtime_error(std::string("unknown terminal type: ") +
                                 (term ? term : "(unset)"));
    }
    set_term(s.scr);
    live = this;
    static bool exit_hook = false;
    if (!exit_hook) std::atexit(close_live_at_exit), exit_hook = true;
    cbreak();
    noecho();
    nonl();
    keep_control_keys(s.in_fd);
    intrflush(stdscr, FALSE);
    set_escdelay(escape_delay_ms);
    s.input = newpad(1, 1);
    keypad(s.input, TRUE);
    define_keypad_keys();
    nodelay(s.input, TRUE);
    curs_set(0);
    s.cursor_shape = 0;
    s.start_colours();
    s.layout = layout_for(LINES, COLS);
    s.start_mouse();
    write_all(s.out_fd, paste_mode_on);
    write_all(s.out_fd, application_keypad_on);
    std::string reset = std::string(mouse_reports_off) + paste_mode_off +
                        output_capability("rmkx") + application_keypad_off +
                        output_capability("sgr0") + output_capability("cnorm") +
                        output_capability("rmcup");
    if (s.mode == ColourMode::changeable) reset += output_capability("oc");
    s.cursor_style = capability("Ss");
    if (!s.cursor_style.empty()) reset += output_capability("Se");
    set_terminal_reset(reset);
}

TerminalPlatform::~TerminalPlatform() {
    close();
}

bool TerminalPlatform::is_open() const {
    return screen_ && screen_->scr;
}

void TerminalPlatform::close() {
    if (!is_open()) return;
    Screen& s = *screen_;
    // A terminal without a second screen (TERM=linux) keeps what was drawn last: the last
    // screen memory goes out, and a cleared one clears the terminal, the cursor at the top.
    const bool one_screen = capability("rmcup").empty();
    const std::string clear_text = output_capability("clear");
    if (one_screen) flush(true);
    if (!s.input_lost) settle_terminal_input(s.in_fd, s.out_fd);
    if (!s.cursor_style.empty()) write_all(s.out_fd, output_capability("Se"));
    delwin(s.input);
    endwin();
    // The keypad as the shell had it, whatever the description's rmkx does.
    write_all(s.out_fd, application_keypad_off);
    if (one_screen && screen_is_blank(video)) write_all(s.out_fd, clear_text);
    delscreen(s.scr);
    s.scr = nullptr;
    remove_terminal_signals();
    if (live == this) live = nullptr;
}

int TerminalPlatform::signal_pending() {
    return terminal_signal_pending();
}

void TerminalPlatform::notice_signals() {
    int count = terminal_signals_received();
    if (!screen_ || count == screen_->signals_seen) return;
    screen_->signals_seen = count;
    int sig = terminal_signal_pending();
    if (on_signal) {
        on_signal(sig);
        return;
    }
    close();
    std::exit(128 + sig);
}

void TerminalPlatform::pump(int timeout_ms) {
    if (!is_open()) return;
    Screen& s = *screen_;
    pollfd fds[2] = {{s.input_lost ? -1 : s.in_fd, POLLIN, 0}, {terminal_wake_fd(), POLLIN, 0}};
    int ready = poll(fds, 2, timeout_ms);
    s.last_check = Clock::now();
    if (ready > 0 && fds[1].revents) drain_terminal_wake();
    if (take_terminal_suspend()) suspend();
    // Continued after a stop the program did not make itself (kill -STOP): the shell has had
    // the terminal, its modes and its prompt on the screen.
    if (take_terminal_continue()) leave_screen_mode(), enter_screen_mode();
    if (take_terminal_resize()) {
        s.resize();
        flush(true);
    }
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
        wint_t ch = 0;
        int got, read_now = 0;
        long now_ms = ms_of(s.last_check);
        while ((got = wget_wch(s.input, &ch)) != ERR) {
            ++read_now, ++s.inputs;
            TerminalCode code{got == KEY_CODE_YES, static_cast<int>(ch)};
            take_codes(s.paste.feed(code, now_ms), now_ms);
        }
        take_codes(s.paste.idle(now_ms), now_ms);
        for (const TerminalEvent& e : s.reader.idle(now_ms)) take_event(e);
        // Readable but nothing to read: the terminal has gone; stop polling it, and end as
        // the hang-up signal that a closed terminal sends its programs would (not every
        // terminal's end sends one).
        if (read_now == 0 && (fds[0].revents & (POLLHUP | POLLERR))) {
            s.input_lost = true;
            std::raise(SIGHUP);
        }
    }
    if (s.suspend_key) s.suspend_key = false, suspend();
    notice_signals();
}

// A paste the paste reader has ended is one key, in its place among the others; the codes it
// passes on go to the mouse reader.
void TerminalPlatform::take_codes(const PasteCodes& codes, long now_ms) {
    Screen& s = *screen_;
    if (auto text = s.paste.take_paste())
        if (s.keys.size() < key_buffer_limit) s.keys.push_back(paste_key(*text));
    for (TerminalCode code : codes)
        for (const TerminalEvent& e : s.reader.feed(code, now_ms)) take_event(e);
}

void TerminalPlatform::take_event(const TerminalEvent& e) {
    Screen& s = *screen_;
    if (e.is_mouse) {
        apply_mouse_report(mouse, e.report, s.layout, e.y, e.x);
    } else if (e.code.function_key && e.code.code == KEY_MOUSE) {
        if (!s.x10_reports) write_all(s.out_fd, drag_motion_on), s.x10_reports = true;
        MEVENT ev{};
        if (getmouse(&ev) == OK)
            apply_mouse_report(mouse, mouse_report(ev.bstate), s.layout, ev.y, ev.x);
    } else if (e.code.function_key && e.code.code == KEY_RESIZE) {
        s.resize();
        flush(true);
    } else if (!e.code.function_key && e.code.code == ctrl_z) {
        s.suspend_key = true;
    } else {
        std::string key = dos_key(e.code.function_key, e.code.code);
        if (!key.empty() && s.keys.size() < key_buffer_limit) s.keys.push_back(key);
    }
}

void TerminalPlatform::flush(bool now) {
    if (!is_open()) return;
    Screen& s = *screen_;
    if (!frame_due(now, seconds_since(s.last_sent))) {
        s.pending = true;
        return;
    }
    s.pending = false;
    if (!s.layout.fits) {
        s.last_sent = Clock::now();
        if (!s.shown_valid) s.draw_small_message(), s.shown_valid = true;
        wnoutrefresh(stdscr);
        doupdate();
        return;
    }
    if (before_frame) before_frame();
    bool changed = !s.shown_valid;
    // An idle machine presents on every pass of its loop: the same screen memory and mouse
    // cursor as last time need no frame built and compared.
    int mouse_at = mouse.cursor_shown() ? mouse.row() * 100 + mouse.col() : -1;
    if (!s.shown_valid || mouse_at != s.shown_mouse || video != s.shown_video) {
        Frame f = compose_frame(video, mouse.cursor_shown(), mouse.row(), mouse.col());
        if (!s.shown_valid) {
            for (int i = 0; i < frame_cells; ++i) s.draw_cell(i, f[i]);
        } else {
            for (int i : changed_cells(s.shown, f)) s.draw_cell(i, f[i]), changed = true;
        }
        s.shown = f;
        s.shown_video = video;
        s.shown_mouse = mouse_at;
        s.shown_valid = true;
    }
    // The DOS cursor: hidden, an underline, or a tall block (the field editor's).
    int shape = !cursor_visible ? 0 : cursor_end - cursor_start >= 4 ? 2 : 1;
    bool reshaped = shape != s.cursor_shape;
    if (reshaped) curs_set(shape == 0 ? 0 : 1), s.cursor_shape = shape, changed = true;
    leaveok(stdscr, shape == 0 ? TRUE : FALSE);
    if (shape != 0) {
        int y = s.layout.top + std::clamp(cursor_row, 1, screen_rows) - 1;
        int x = s.layout.left + std::clamp(cursor_col, 1, screen_cols) - 1;
        if (y != s.cursor_y || x != s.cursor_x) s.cursor_y = y, s.cursor_x = x, changed = true;
        wmove(stdscr, y, x);
    }
    // The interval counts from the last frame that went out: a look that found nothing new
    // must not hold back the answer to the next click.
    if (!changed) return;
    s.last_sent = Clock::now();
    wnoutrefresh(stdscr);
    doupdate();
    ++s.frames;
    if (reshaped && shape != 0 && !s.cursor_style.empty())
        write_all(s.out_fd, terminal_text(tiparm(s.cursor_style.c_str(), shape == 2 ? 1 : 3)));
}

long TerminalPlatform::frames_sent() const {
    return screen_ ? screen_->frames : 0;
}

void TerminalPlatform::present(bool now) {
    if (!now && screen_ && --screen_->presents_left > 0) {
        screen_->pending = true;  // sent by a later call or by the next wait
        return;
    }
    if (screen_) screen_->presents_left = busy_call_stride;
    flush(now);
}

// A running program asks between every two characters (and the decimal library inside long
// operations): look at the terminal once a millisecond at most, even when no key is buffered,
// or the poll would cost more than the program's own work. ESC is still seen within a
// millisecond.
void TerminalPlatform::look_while_busy() {
    Screen& s = *screen_;
    if (--s.reads_left > 0) return;
    s.reads_left = busy_call_stride;
    if (seconds_since(s.last_check) * 1e6 >= input_check_us) pump(0);
    if (is_open() && s.pending) flush(false);
}

std::string TerminalPlatform::read_key() {
    if (!is_open()) return "";
    look_while_busy();
    Screen& s = *screen_;
    if (!is_open() || s.keys.empty()) return "";
    std::string k = s.keys.front();
    s.keys.pop_front();
    return k;
}

bool TerminalPlatform::read_escape() {
    if (!is_open()) return false;
    look_while_busy();
    Screen& s = *screen_;
    if (!is_open() || s.keys.empty()) return false;
    bool escape = s.keys.front() == "\x1b";
    s.keys.pop_front();
    return escape;
}

bool TerminalPlatform::key_waiting() {
    if (!is_open()) return false;
    if (screen_->keys.empty()) pump(0);
    if (is_open() && screen_->pending) flush(false);
    return is_open() && !screen_->keys.empty();
}

void TerminalPlatform::forget_typed_keys() {
    if (is_open()) screen_->keys.clear();
}

std::string TerminalPlatform::wait_key() {
    while (is_open()) {
        if (!screen_->keys.empty()) return read_key();
        wait_for_input(100);
    }
    return "";
}

void TerminalPlatform::wait_for_input(int max_ms) {
    if (!is_open()) return;
    Screen& s = *screen_;
    flush(false);
    auto deadline = Clock::now() + std::chrono::milliseconds(std::max(max_ms, 0));
    long before = s.inputs;
    for (;;) {
        int left = ms_until(deadline);
        pump(wait_slice_ms(left, s.pending, seconds_since(s.last_sent)));
        if (is_open() && s.pending) flush(false);
        // Time up after the poll too: one more poll of 0 ms would only cost a system call.
        if (!is_open() || !s.keys.empty() || s.inputs != before || left == 0 ||
            ms_until(deadline) == 0)
            break;
    }
}

void TerminalPlatform::sleep(double seconds) {
    pause_for(seconds, false);
}

void TerminalPlatform::sleep_until_press(double seconds) {
    pause_for(seconds, true);
}

void TerminalPlatform::forget_presses(bool held_too) {
    mouse.forget_presses(held_too);
}

void TerminalPlatform::pause_for(double seconds, bool until_press) {
    if (!is_open()) return;
    Screen& s = *screen_;
    flush(false);
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(std::max(seconds, 0.0)));
    while (is_open()) {
        if (until_press && (mouse.press_waiting() || !s.keys.empty())) break;
        int left = ms_until(deadline);
        if (left == 0) break;
        pump(wait_slice_ms(left, s.pending, seconds_since(s.last_sent)));
        if (is_open()) flush(false);
    }
    if (is_open()) flush(false);
}

void TerminalPlatform::beep() {
    if (is_open()) ::beep();
}

void TerminalPlatform::tone(double, double) {
    beep();
}

double TerminalPlatform::time_of_day() {
    return local_time_of_day();
}

bool TerminalPlatform::mouse_driver_installed() {
    return is_open() && screen_->mouse_ok;
}

void TerminalPlatform::mouse_interrupt(int& ax, int& bx, int& cx, int& dx) {
    if (!is_open()) return;
    if (ax == 3 && seconds_since(screen_->last_check) * 1e6 >= input_check_us) pump(0);
    mouse.call(ax, bx, cx, dx);
}

void TerminalPlatform::leave_screen_mode() {
    if (!screen_->input_lost) settle_terminal_input(screen_->in_fd, screen_->out_fd);
    endwin();
    write_all(screen_->out_fd, application_keypad_off);
}

void TerminalPlatform::enter_screen_mode() {
    // Everything drawn again (the size may have changed meanwhile), mouse reporting motion.
    screen_->resize();
    screen_->start_mouse();
    write_all(screen_->out_fd, paste_mode_on);
    write_all(screen_->out_fd, application_keypad_on);
    flush(true);
    // The terminal reported no mouse meanwhile: a button that came up then was never seen
    // coming up, and taken as still held it would give its key again on every pass.
    mouse.held = 0;
    mouse.forget_presses(true);
    screen_->reader.forget_buttons();
}

void TerminalPlatform::suspend() {
    if (!terminal_job_may_stop()) return;
    // The terminal is the shell's again before anything stops: no picture left over the
    // prompt, no key echoed in raw mode, no answer of the terminal's read by the shell.
    leave_screen_mode();
    stop_terminal_job();
    enter_screen_mode();
    take_terminal_continue();  // the SIGCONT that carried on from the stop is answered
}

int TerminalPlatform::run_command(const std::string& command_line) {
    if (!is_open()) return -1;
    auto argv = command_argv(
        command_line, choose_editor(std::getenv("VISUAL"), std::getenv("EDITOR"), found_on_path));
    if (argv.empty()) return -1;
    // The editor is given UTF-8 copies to show, where it can be; else the files as they are.
    std::vector<std::string> files = edited_files(command_line);
    std::optional<EditorCopies> copies = files.empty() ? std::nullopt : EditorCopies::make(files);
    leave_screen_mode();
    int status = run_program(argv, copies ? copies->folder() : std::string());
    enter_screen_mode();
    take_terminal_continue();  // an editor stopped and continued meanwhile: drawn just now
    if (copies && !copies->take_back()) beep();
    return status;
}

}  // namespace lumo
