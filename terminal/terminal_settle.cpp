/*
 * Sends the mode switches and a status request as one write, then polls and reads, dropping the
 * input, until an answer turns up or a single deadline passes.
 */
#include "terminal/terminal_settle.hpp"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>

#include "platform/files.hpp"
#include "terminal/terminal_paste.hpp"

namespace lumo {

namespace {

constexpr std::string_view status_request = "\033[5n";
// "ready" and "malfunction": either ends what came before.
constexpr std::string_view answers[] = {"\033[0n", "\033[3n"};

int ms_left(std::chrono::steady_clock::time_point deadline) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  deadline - std::chrono::steady_clock::now())
                  .count();
    // A negative timeout would make poll wait without end, so a deadline already passed gives 0.
    return ms < 0 ? 0 : static_cast<int>(ms);
}

bool holds_answer(std::string_view seen) {
    for (auto a : answers)
        if (seen.find(a) != std::string_view::npos) return true;
    return false;
}

}  // namespace

bool settle_terminal_input(int in_fd, int out_fd, int wait_ms) {
    // The request goes last, so its answer follows whatever was sent before the modes went off.
    std::string ask(mouse_reports_off);
    ask += paste_mode_off;
    ask += status_request;
    bool answered = false;
    if (write_all(out_fd, ask)) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
        // Only the last few bytes are kept: an answer cut between two reads is still seen.
        std::string tail;
        char buf[256];
        while (!answered) {
            pollfd p{in_fd, POLLIN, 0};
            int ready = poll(&p, 1, ms_left(deadline));
            // The deadline stays fixed, so repeated signals cannot lengthen the wait.
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0 || !(p.revents & POLLIN)) break;
            ssize_t n = read(in_fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            tail.append(buf, static_cast<std::size_t>(n));
            // Searched before the trim, as the answer may lie anywhere in the bytes just read; a
            // cut one leaves at most 3 of its 4 bytes, within the 8 kept.
            answered = holds_answer(tail);
            if (tail.size() > 8) tail.erase(0, tail.size() - 8);
        }
    }
    // Reached after a failed write or a timeout too.
    tcflush(in_fd, TCIFLUSH);
    return answered;
}

}  // namespace lumo
