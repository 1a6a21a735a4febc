// Terminal input: any bytes as a terminal would send them (keys, broken escape sequences,
// mouse reports), read the way the terminal back end reads them: ncursesw's wget_wch on a
// screen made once with newterm, every code through a PasteReader and an SgrMouseReader (a
// paste is one key of bounded size), then dos_key, getmouse
// and mouse_report for an X10 report, apply_mouse_report. Two terminal types: SGR mouse reports
// (xterm, taken off ncurses' key table) and X10 ones (screen, read by ncurses). The bytes come
// in two writes, read as two calls of the back end's pump some milliseconds apart.
#define NCURSES_WIDECHAR 1
#include <fcntl.h>
#include <ncursesw/curses.h>
#include <unistd.h>

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_support.hpp"
#include "platform/mouse_driver.hpp"
#include "terminal/terminal_frame.hpp"
#include "terminal/terminal_input.hpp"
#include "terminal/terminal_paste.hpp"

namespace {

struct TerminalFeed {
    SCREEN* screen = nullptr;
    WINDOW* input = nullptr;
    int read_fd = -1, write_fd = -1;
};

// A screen reading a pipe and drawing to /dev/null, set up as the back end sets up its own.
TerminalFeed open_feed(const char* type) {
    int fds[2];
    FUZZ_CHECK(::pipe(fds) == 0);
    // A mouse report cut short makes ncurses read on for its end: it must find none rather
    // than wait for bytes that never come.
    FUZZ_CHECK(::fcntl(fds[0], F_SETFL, O_NONBLOCK) == 0);
    std::FILE* in = ::fdopen(fds[0], "rb");
    std::FILE* out = std::fopen("/dev/null", "wb");
    FUZZ_CHECK(in && out);
    TerminalFeed feed;
    feed.screen = newterm(type, out, in);
    FUZZ_CHECK(feed.screen != nullptr);
    set_term(feed.screen);
    cbreak();
    noecho();
    nonl();
    // No wait for the rest of an escape sequence: what is not in the pipe will not come.
    set_escdelay(0);
    feed.input = newpad(1, 1);
    keypad(feed.input, TRUE);
    nodelay(feed.input, TRUE);
    mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
    mouseinterval(0);
    FUZZ_CHECK(lumo::keep_sgr_reports_from_curses() == (std::string(type) != "screen"));
    feed.read_fd = fds[0];
    feed.write_fd = fds[1];
    return feed;
}

TerminalFeed& feed_for(int which) {
    static TerminalFeed feeds[2] = {
        [] {
            std::setlocale(LC_CTYPE, "C.UTF-8");
            return open_feed("xterm-256color");
        }(),
        open_feed("screen"),
    };
    return feeds[which];
}

void check_mouse(const lumo::MouseDriver& mouse) {
    FUZZ_CHECK(mouse.x >= 0 && mouse.x < 640 && mouse.y >= 0 && mouse.y < 200);
    FUZZ_CHECK((mouse.held & ~(lumo::mouse_left | lumo::mouse_right)) == 0);
    FUZZ_CHECK((mouse.ignored & ~mouse.held) == 0);
}

void check_key(const std::string& key) {
    FUZZ_CHECK(key.size() <= 2);
    if (key.size() == 2) FUZZ_CHECK(key[0] == '\0' && key[1] != '\0');
}

struct Reading {
    lumo::MouseDriver& mouse;
    const lumo::Layout& layout;
    std::size_t keys = 0;  // events other than a report, and pastes
};

void take_event(const lumo::TerminalEvent& e, Reading& r) {
    if (e.is_mouse) {
        FUZZ_CHECK(((e.report.pressed | e.report.released) & ~3) == 0);
        FUZZ_CHECK(e.y >= 0 && e.y < 99999 && e.x >= 0 && e.x < 99999);
        lumo::apply_mouse_report(r.mouse, e.report, r.layout, e.y, e.x);
    } else if (e.code.function_key && e.code.code == KEY_MOUSE) {
        MEVENT ev{};
        if (getmouse(&ev) == OK)
            lumo::apply_mouse_report(r.mouse, lumo::mouse_report(ev.bstate), r.layout, ev.y, ev.x);
    } else {
        ++r.keys;
        if (!e.code.function_key || e.code.code != KEY_RESIZE)
            check_key(lumo::dos_key(e.code.function_key, e.code.code));
    }
    check_mouse(r.mouse);
}

struct Readers {
    lumo::PasteReader paste{25};
    lumo::SgrMouseReader mouse{25};
};

void take_codes(const lumo::PasteCodes& codes, Readers& readers, long now_ms, Reading& r) {
    if (auto text = readers.paste.take_paste()) {
        FUZZ_CHECK(text->size() <= lumo::max_paste_bytes);
        ++r.keys;
    }
    for (lumo::TerminalCode code : codes)
        for (const lumo::TerminalEvent& e : readers.mouse.feed(code, now_ms)) take_event(e, r);
}

// Everything ncurses has ready, as one call of pump at now_ms reads it.
void pump(TerminalFeed& feed, Readers& readers, long now_ms, Reading& r) {
    wint_t ch = 0;
    int got;
    while ((got = wget_wch(feed.input, &ch)) != ERR) {
        lumo::TerminalCode code{got == KEY_CODE_YES, static_cast<int>(ch)};
        take_codes(readers.paste.feed(code, now_ms), readers, now_ms, r);
    }
    take_codes(readers.paste.idle(now_ms), readers, now_ms, r);
    for (const lumo::TerminalEvent& e : readers.mouse.idle(now_ms)) take_event(e, r);
}

void write_bytes(const TerminalFeed& feed, const std::string& bytes) {
    if (bytes.empty()) return;
    FUZZ_CHECK(::write(feed.write_fd, bytes.data(), bytes.size()) ==
               static_cast<ssize_t>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lumo::fuzz::ByteReader in(data, size);
    int kind = in.byte();
    TerminalFeed& feed = feed_for(kind & 1);
    int lines = in.range(1, 300), cols = in.range(1, 300);
    unsigned long bstate = 0;
    for (int i = 0; i < 4; ++i) bstate = (bstate << 8) | in.byte();
    int y = in.range(-5, 400), x = in.range(-5, 400);
    // Bit 1 of the first byte: the bytes in two writes, at a split and some milliseconds
    // apart (around the reader's wait of 25 ms); otherwise all at once. Inputs without it
    // keep the layout they were found with.
    int gap_ms = 0;
    std::size_t split = 0;
    if (kind & 2) {
        gap_ms = in.range(0, 60);
        split = static_cast<std::size_t>(in.range(0, 65535));
    }
    std::string bytes = in.take(16384);  // well inside the pipe's buffer
    split %= bytes.size() + 1;

    lumo::MouseReport direct = lumo::mouse_report(bstate);
    FUZZ_CHECK(((direct.pressed | direct.released) & ~3) == 0);
    lumo::Layout layout = lumo::layout_for(lines, cols);
    FUZZ_CHECK(layout.fits == (lines >= lumo::screen_rows && cols >= lumo::screen_cols));
    lumo::MouseDriver mouse;
    lumo::apply_mouse_report(mouse, direct, layout, y, x);
    check_mouse(mouse);

    set_term(feed.screen);
    flushinp();  // nothing that an earlier input left behind
    Readers readers;
    Reading reading{mouse, layout};
    write_bytes(feed, bytes.substr(0, split));
    pump(feed, readers, 1000, reading);
    write_bytes(feed, bytes.substr(split));
    pump(feed, readers, 1000 + gap_ms, reading);
    FUZZ_CHECK(reading.keys <= bytes.size());  // every key takes a byte at least
    // Whatever ncurses left in the pipe must not reach the next input.
    char rest[4096];
    while (::read(feed.read_fd, rest, sizeof rest) > 0) {
    }
    return 0;
}
