#include "terminal/terminal_paste.hpp"

#include <string_view>

#include "platform/cp437.hpp"

namespace lumo {

namespace {

constexpr std::string_view start_mark = "\x1b[200~";
constexpr std::string_view end_mark = "\x1b[201~";

bool is_char(TerminalCode code, char c) {
    return !code.function_key && code.code == static_cast<unsigned char>(c);
}

}  // namespace

PasteCodes PasteReader::feed(TerminalCode code, long now_ms) {
    PasteCodes out;
    give_up_waiting(now_ms, out);
    last_ms_ = now_ms;
    take(code, out);
    return out;
}

PasteCodes PasteReader::idle(long now_ms) {
    PasteCodes out;
    // ncurses gives an ESC (or ESC "[") only once nothing has followed it for its escape
    // delay: that is the Esc key (or the start of a key sequence it does not know). Longer
    // beginnings of the mark wait for their rest, a while.
    if (state_ == State::start && matched_ <= 2) let_go_of_start(out);
    give_up_waiting(now_ms, out);
    return out;
}

// What waits for its rest longer than wait_ms gets none: a start mark begun is let go of,
// a paste without its end mark is taken as it stands.
void PasteReader::give_up_waiting(long now_ms, PasteCodes& out) {
    if (state_ == State::ground || now_ms - last_ms_ < wait_ms_) return;
    if (state_ == State::start) {
        let_go_of_start(out);
        return;
    }
    done_ = std::move(text_);
    text_.clear();
    state_ = State::ground;
}

std::optional<std::string> PasteReader::take_paste() {
    std::optional<std::string> paste = std::move(done_);
    done_.reset();
    return paste;
}

void PasteReader::take(TerminalCode code, PasteCodes& out) {
    switch (state_) {
        case State::ground:
            if (is_char(code, start_mark[0])) {
                state_ = State::start;
                matched_ = 1;
            } else {
                out.push(code);
            }
            return;
        case State::start:
            if (is_char(code, start_mark[matched_])) {
                if (++matched_ == start_mark.size()) state_ = State::text, text_.clear();
                return;
            }
            let_go_of_start(out);
            take(code, out);  // it may begin a mark of its own
            return;
        case State::text:
            if (is_char(code, end_mark[0])) {
                state_ = State::end;
                matched_ = 1;
            } else {
                add_to_text(code.function_key ? -1 : code.code);
            }
            return;
        case State::end:
            if (is_char(code, end_mark[matched_])) {
                if (++matched_ < end_mark.size()) return;
                done_ = std::move(text_);
                text_.clear();
                state_ = State::ground;
                return;
            }
            // Not the end: what looked like its start is text.
            for (std::size_t i = 0; i < matched_; ++i) add_to_text(end_mark[i]);
            state_ = State::text;
            take(code, out);
            return;
    }
}

// A character of the text as UTF-8; a function key (which a paste does not hold) is left out.
void PasteReader::add_to_text(int code) {
    if (code < 0 || text_.size() >= max_paste_bytes) return;
    append_utf8(text_, static_cast<char32_t>(code));
    if (text_.size() > max_paste_bytes) text_.resize(max_paste_bytes);
}

void PasteReader::let_go_of_start(PasteCodes& out) {
    for (std::size_t i = 0; i < matched_; ++i)
        out.push({false, static_cast<unsigned char>(start_mark[i])});
    state_ = State::ground;
    matched_ = 0;
}

}  // namespace lumo
