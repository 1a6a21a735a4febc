// termcheck: a look at the terminal back end by hand or from the tmux tests.
//
// Shows every code-page-437 glyph and every attribute, and appends each event it receives to a
// log file in the current folder (default termcheck.log):
//   mouse ROW COL BUTTONS      the status (function 3) changed
//   key CODE [CODE]            a key, as the byte codes read_key gave
//   signal N                   SIGINT, SIGTERM or SIGHUP arrived (then it exits)
//   pid N, ready               started (its process id) and drew its screen
//   quit / nomouse             q was typed / the terminal reports no mouse (exit status 2)
//   edit STATUS                what run_command gave
//   flood FRAMES SECONDS       f wrote 20000 changes, each with present(false)
// Keys: q quits, e runs "EDIT schede\index lumo.prn", s sleeps 1 s, b beeps, f floods,
// c shows the text cursor as a tall block at row 5, column 6, h hides it.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "terminal/terminal.hpp"

namespace {

void log_line(const std::string& path, const std::string& line) {
    std::ofstream out(path, std::ios::app);
    out << line << "\n";
}

std::string key_codes(const std::string& key) {
    std::string text;
    for (char c : key)
        text += (text.empty() ? "" : " ") + std::to_string(static_cast<unsigned char>(c));
    return text;
}

void draw_pattern(lumo::TerminalPlatform& t) {
    t.color(15, 1);
    t.cls();
    t.color(15, 1);
    t.locate(1, 1);
    t.print(" termcheck: click, move, type keys; q quits                                     ");
    // Rows 3 to 10: the 256 bytes, 32 a row, light grey on black.
    for (int b = 0; b < 256; ++b)
        t.put_cell(3 + b / 32, 2 + b % 32, static_cast<std::uint8_t>(b), 0x07);
    // Rows 3 to 18, columns 40 to 71: attribute bg*16+fg at row 3+bg, columns 40+2*fg, 41+2*fg.
    for (int a = 0; a < 256; ++a) {
        int row = 3 + a / 16, col = 40 + 2 * (a % 16);
        t.put_cell(row, col, 0x04, static_cast<std::uint8_t>(a));
        t.put_cell(row, col + 1, 'x', static_cast<std::uint8_t>(a));
    }
    t.color(14, 0);
    t.locate(12, 2);
    t.print("\xC9\xCD\xCD\xBB \x18\x19\x1A\x1B \xF6\xFB\x9C \x01\x02\x03");
    t.locate(13, 2);
    t.print("\xC8\xCD\xCD\xBC \xDB\xB0\xB1\xB2 \xFE\xFA");
    t.color(7, 0);
}

void show_status(lumo::TerminalPlatform& t, const std::string& what) {
    t.color(0, 7);
    t.locate(21, 1);
    std::string line = " " + what;
    line.resize(80, ' ');
    t.print(line);
    t.color(7, 0);
}

// Writes as fast as it can: the terminal must see no more than its refresh rate, and the
// last change once the program waits.
void flood(lumo::TerminalPlatform& t, const std::string& log) {
    long before = t.frames_sent();
    auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= 20000; ++i) {
        t.locate(23, 2);
        t.print("flood " + std::to_string(i));
        t.present(false);
    }
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    log_line(log, "flood " + std::to_string(t.frames_sent() - before) + " " +
                      std::to_string(took.count()));
}

}  // namespace

int run(const std::string& log) {
    bool has_mouse_terminfo = lumo::TerminalPlatform::mouse_available();
    lumo::TerminalPlatform t;
    if (!t.mouse_driver_installed()) {
        t.close();
        log_line(log, std::string("nomouse ") + (has_mouse_terminfo ? "1" : "0"));
        std::fprintf(stderr, "termcheck: this terminal reports no mouse\n");
        return 2;
    }
    t.on_signal = [&](int sig) {
        log_line(log, "signal " + std::to_string(sig));
        t.close();
        std::exit(0);
    };
    int ax = 0, bx = 0, cx = 0, dx = 0;
    t.mouse_interrupt(ax, bx, cx, dx);  // reset
    ax = 1;
    t.mouse_interrupt(ax, bx, cx, dx);  // show the cursor
    draw_pattern(t);
    show_status(t, "ready");
    t.present(true);
    log_line(log, "pid " + std::to_string(getpid()));
    log_line(log, "ready");
    int last_row = -1, last_col = -1, last_buttons = -1;
    for (;;) {
        t.wait_for_input(50);
        for (std::string k = t.read_key(); !k.empty(); k = t.read_key()) {
            log_line(log, "key " + key_codes(k));
            show_status(t, "key " + key_codes(k));
            if (k == "q") {
                log_line(log, "quit");
                return 0;
            }
            if (k == "e")
                log_line(log,
                         "edit " + std::to_string(t.run_command("EDIT schede\\index lumo.prn")));
            if (k == "s") t.sleep(1.0);
            if (k == "b") t.beep();
            if (k == "f") flood(t, log);
            if (k == "c") t.cursor_start = 1, t.cursor_end = 10, t.set_cursor(5, 6, true);
            if (k == "h") t.set_cursor(5, 6, false);
            t.present(true);
        }
        ax = 3;
        t.mouse_interrupt(ax, bx, cx, dx);
        int row = dx / 8 + 1, col = cx / 8 + 1;
        if (row != last_row || col != last_col || bx != last_buttons) {
            last_row = row, last_col = col, last_buttons = bx;
            std::string text = "mouse " + std::to_string(row) + " " + std::to_string(col) + " " +
                               std::to_string(bx);
            log_line(log, text);
            show_status(t, text);
            t.present(false);
        }
    }
}

int main(int argc, char** argv) {
    std::string log = argc > 1 ? argv[1] : "termcheck.log";
    try {
        return run(log);
    } catch (const std::exception& e) {
        log_line(log, std::string("error ") + e.what());
        std::fprintf(stderr, "termcheck: %s\n", e.what());
        return 1;
    }
}
