// A curses screen on a pipe, for tests that read bytes the way the terminal back end reads
// them: ncursesw's wget_wch, then an SgrMouseReader, X10 reports through getmouse.
#pragma once

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <fcntl.h>
#include <gtest/gtest.h>
#include <ncursesw/curses.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "terminal/terminal_input.hpp"

namespace lumo {

// A curses screen on a pipe, set up as the terminal back end sets up its own.
class CursesFeed {
  public:
    explicit CursesFeed(const char* type) {
        saved_locale_ = std::setlocale(LC_CTYPE, nullptr);
        std::setlocale(LC_CTYPE, "C.UTF-8");
        int fds[2];
        if (::pipe(fds) != 0) return;
        read_fd_ = fds[0], write_fd_ = fds[1];
        ::fcntl(read_fd_, F_SETFL, O_NONBLOCK);
        in_ = ::fdopen(read_fd_, "rb");
        out_ = std::fopen("/dev/null", "wb");
        if (!in_ || !out_) return;
        screen_ = newterm(type, out_, in_);
        if (!screen_) return;
        set_term(screen_);
        cbreak();
        noecho();
        nonl();
        set_escdelay(0);  // what is not in the pipe will not come
        input_ = newpad(1, 1);
        keypad(input_, TRUE);
        nodelay(input_, TRUE);
        mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
        mouseinterval(0);
    }
    ~CursesFeed() {
        if (screen_) {
            delwin(input_);
            endwin();
            delscreen(screen_);
        }
        if (in_)
            std::fclose(in_);
        else if (read_fd_ >= 0)
            ::close(read_fd_);
        if (out_) std::fclose(out_);
        if (write_fd_ >= 0) ::close(write_fd_);
        std::setlocale(LC_CTYPE, saved_locale_.c_str());
    }
    CursesFeed(const CursesFeed&) = delete;
    CursesFeed& operator=(const CursesFeed&) = delete;

    bool ok() const { return screen_ != nullptr; }
    // Writes bytes and reads every event they give, the way the back end's pump reads at
    // now_ms. A report ncurses read itself comes out as the reader gives its own.
    std::vector<TerminalEvent> read_events(const std::string& bytes, SgrMouseReader& reader,
                                           long now_ms = 0) {
        EXPECT_EQ(::write(write_fd_, bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
        std::vector<TerminalEvent> events;
        wint_t ch = 0;
        int got;
        while ((got = wget_wch(input_, &ch)) != ERR) {
            TerminalCode code{got == KEY_CODE_YES, static_cast<int>(ch)};
            for (const auto& e : reader.feed(code, now_ms)) add_event(events, e);
        }
        for (const auto& e : reader.idle(now_ms)) add_event(events, e);
        return events;
    }

  private:
    std::string saved_locale_;
    int read_fd_ = -1, write_fd_ = -1;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
    SCREEN* screen_ = nullptr;
    WINDOW* input_ = nullptr;

    static void add_event(std::vector<TerminalEvent>& events, const TerminalEvent& e) {
        TerminalEvent shown = e;
        if (!e.is_mouse && e.code.function_key && e.code.code == KEY_MOUSE) {
            MEVENT ev{};
            if (getmouse(&ev) != OK) return;
            shown.is_mouse = true;
            shown.report = mouse_report(ev.bstate);
            shown.y = ev.y, shown.x = ev.x;
        }
        events.push_back(shown);
    }
};

}  // namespace lumo
