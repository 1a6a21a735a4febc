#include "terminal/text_mode.hpp"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>

#include "platform/files.hpp"
#include "terminal/editor_copies.hpp"
#include "terminal/terminal_editor.hpp"
#include "terminal/terminal_signals.hpp"

namespace lumo {

namespace {

constexpr std::size_t key_buffer_limit = 256;
constexpr std::size_t flush_at_bytes = 64 * 1024;
constexpr long flush_while_busy_ms = 20;  // a running program's lines go out at least so often
constexpr int busy_call_stride = 64;      // calls of a busy program between looks at the clock
constexpr int longest_wait_ms = 100;

long now_ms() {
    using namespace std::chrono;
    return static_cast<long>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The modes of the terminal before raw mode, given back at close, around the editor and for
// a suspension.
termios saved_modes{};
struct sigaction previous_sigpipe;

}  // namespace

TextPlatform::TextPlatform(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {
    // Our handlers before anything changes, so that a crash gives the terminal its modes back;
    // nothing needs writing to it.
    install_terminal_signals(in_fd_, out_fd_, "");
    signals_seen_ = terminal_signals_received();
    // A reader that went away ends the program as a closed terminal does, through a failed
    // write, not a signal that would leave the terminal raw.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previous_sigpipe);
    if (isatty(in_fd_) && tcgetattr(in_fd_, &saved_modes) == 0) {
        raw_ = true;
        enter_raw_mode();
    }
    last_flush_ms_ = last_look_ms_ = now_ms();
}

TextPlatform::~TextPlatform() {
    close();
}

// Keys one at a time without echo; Ctrl-C still interrupts (the program ends as SPEGNI ends
// it), while Ctrl-S, Ctrl-Q and Ctrl-\ are keys. Output is left as it was, line ends too.
void TextPlatform::enter_raw_mode() {
    if (!raw_) return;
    termios modes = saved_modes;
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    tcsetattr(in_fd_, TCSANOW, &modes);
}

void TextPlatform::leave_raw_mode() {
    if (raw_) tcsetattr(in_fd_, TCSANOW, &saved_modes);
}

void TextPlatform::close() {
    if (!open_) return;
    flush();
    leave_raw_mode();
    remove_terminal_signals();
    sigaction(SIGPIPE, &previous_sigpipe, nullptr);
    open_ = false;
}

void TextPlatform::write_line(const std::string& utf8) {
    if (!open_) return;
    pending_ += utf8;
    pending_ += '\n';
    if (pending_.size() >= flush_at_bytes) flush();
}

void TextPlatform::flush() {
    last_flush_ms_ = now_ms();
    if (pending_.empty() || output_lost_) {
        pending_.clear();
        return;
    }
    if (!write_all(out_fd_, pending_)) output_lost_ = true;
    pending_.clear();
}

// The report reads screen memory (the lights) where it is told to look: the fields a run owes
// are drawn first, but on a run's own passes, where it reads none.
void TextPlatform::tell(bool drawn) {
    if (drawn && before_frame) before_frame();
    if (on_present) on_present();
}

void TextPlatform::notice_signals() {
    int count = terminal_signals_received();
    if (count == signals_seen_) return;
    signals_seen_ = count;
    stop_for(terminal_signal_pending());
}

// Told when the machine asks for a key, so that every key a pipe gave is taken first (and a
// pause of start-up never ends it).
void TextPlatform::notice_input_end() {
    if (end_told_ || !(output_lost_ || (input_ended_ && keys_.empty()))) return;
    // The terminal has gone, or the pipe has given its last key: as a hang-up.
    end_told_ = true;
    stop_for(SIGHUP);
}

void TextPlatform::stop_for(int sig) {
    if (on_signal) {
        on_signal(sig);
        return;
    }
    close();
    std::exit(128 + sig);
}

void TextPlatform::pump(int timeout_ms) {
    if (!open_) return;
    pollfd fds[2] = {{input_ended_ ? -1 : in_fd_, POLLIN, 0}, {terminal_wake_fd(), POLLIN, 0}};
    int ready = poll(fds, 2, decoder_.holding() ? std::min(timeout_ms, 25) : timeout_ms);
    last_look_ms_ = now_ms();
    if (ready > 0 && fds[1].revents) drain_terminal_wake();
    if (take_terminal_suspend()) {
        flush();
        leave_raw_mode();
        kill(getpid(), SIGSTOP);  // as Ctrl-Z would have; SIGCONT carries on from here
        enter_raw_mode();
    }
    std::vector<std::string> keys;
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
        unsigned char bytes[4096];
        ssize_t n = read(in_fd_, bytes, sizeof bytes);
        if (n > 0) {
            for (ssize_t i = 0; i < n; ++i) decoder_.feed(bytes[i], last_look_ms_, keys);
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            input_ended_ = true;
        }
    }
    decoder_.idle(last_look_ms_, keys);
    for (std::string& k : keys)
        if (!k.empty() && keys_.size() < key_buffer_limit) keys_.push_back(std::move(k));
    notice_signals();
}

void TextPlatform::look_while_busy() {
    if (--busy_calls_ > 0) return;
    busy_calls_ = busy_call_stride;
    long now = now_ms();
    if (now != last_look_ms_) pump(0);
    if (!pending_.empty() && now - last_flush_ms_ >= flush_while_busy_ms) flush();
}

std::string TextPlatform::take_key() {
    while (!keys_.empty()) {
        std::string k = std::move(keys_.front());
        keys_.pop_front();
        if (!(on_key && on_key(k))) return k;
    }
    return "";
}

void TextPlatform::present(bool now) {
    if (!open_) return;
    tell(now);
    if (now) {
        flush();
    } else {
        look_while_busy();
    }
}

std::string TextPlatform::read_key() {
    if (!open_) return "";
    look_while_busy();
    if (keys_.empty()) notice_input_end();
    return take_key();
}

bool TextPlatform::read_escape() {
    if (!open_) return false;
    look_while_busy();
    // A run goes on to its own end after a pipe's last key (no ESC can come any more); an
    // output nobody reads ends it.
    if (output_lost_) notice_input_end();
    if (keys_.empty()) return false;
    bool escape = keys_.front() == "\x1b";
    keys_.pop_front();
    return escape;
}

bool TextPlatform::key_waiting() {
    if (!open_) return false;
    if (keys_.empty()) pump(0);
    if (keys_.empty()) notice_input_end();
    return !keys_.empty();
}

void TextPlatform::forget_typed_keys() {
    keys_.clear();
}

std::string TextPlatform::wait_key() {
    while (open_) {
        if (!keys_.empty()) {
            std::string k = take_key();
            if (!k.empty()) return k;
            continue;
        }
        tell();
        flush();
        notice_input_end();
        pump(longest_wait_ms);
    }
    return "";
}

void TextPlatform::wait_for_input(int max_ms) {
    if (!open_) return;
    tell();
    flush();
    long deadline = now_ms() + std::max(max_ms, 0);
    while (open_ && keys_.empty()) {
        notice_input_end();
        long left = deadline - now_ms();
        if (left <= 0) break;
        pump(static_cast<int>(std::min<long>(left, longest_wait_ms)));
    }
}

void TextPlatform::pause_for(double seconds, bool until_key) {
    if (!open_) return;
    tell();
    flush();
    long deadline = now_ms() + static_cast<long>(std::max(seconds, 0.0) * 1000 + 0.5);
    while (open_) {
        if (until_key && !keys_.empty()) break;
        long left = deadline - now_ms();
        if (left <= 0) break;
        pump(static_cast<int>(std::min<long>(left, longest_wait_ms)));
    }
}

void TextPlatform::sleep(double seconds) {
    pause_for(seconds, false);
}

void TextPlatform::sleep_until_press(double seconds) {
    pause_for(seconds, true);
}

void TextPlatform::beep() {
    write_line(beep_line);
}

void TextPlatform::tone(double, double) {
    beep();
}

double TextPlatform::time_of_day() {
    return local_time_of_day();
}

void TextPlatform::mouse_interrupt(int& ax, int& bx, int& cx, int& dx) {
    mouse_.call(ax, bx, cx, dx);
}

// The editor has the terminal in its ordinary modes meanwhile, as in screen mode.
int TextPlatform::run_command(const std::string& command_line) {
    if (!open_) return -1;
    auto argv = command_argv(
        command_line, choose_editor(std::getenv("VISUAL"), std::getenv("EDITOR"), found_on_path));
    if (argv.empty()) return -1;
    std::vector<std::string> files = edited_files(command_line);
    std::optional<EditorCopies> copies = files.empty() ? std::nullopt : EditorCopies::make(files);
    tell();
    flush();
    leave_raw_mode();
    int status = run_program(argv, copies ? copies->folder() : std::string());
    enter_raw_mode();
    keys_.clear();  // what the editor left unread was typed for it
    if (copies && !copies->take_back()) beep();
    return status;
}

}  // namespace lumo
