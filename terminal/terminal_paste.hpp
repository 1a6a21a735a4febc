// Bracketed paste: asked for in screen mode (mode 2004), the terminal sends what is pasted
// between two marks, so that it is told from typing:
//
//   ESC [ 2 0 0 ~   the pasted text (a line end as CR)   ESC [ 2 0 1 ~
//
// PasteReader takes the codes of wget_wch before the mouse reader does: the text between the
// marks becomes one paste (UTF-8), every other code passes on in order, a start mark begun
// and not finished included (an ESC alone is the Esc key). Pure, like the mouse reader:
//
//   for each code:  codes = paste.feed(code, now_ms)
//                   if (auto text = paste.take_paste()) queue paste_key(*text)
//                   for (auto c : codes) mouse_reader.feed(c, now_ms)...
//   at the end:     the same with paste.idle(now_ms)
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "terminal/terminal_input.hpp"

namespace lumo {

// Mode 2004 on, and off again wherever the terminal is handed back.
inline constexpr const char* paste_mode_on = "\033[?2004h";
inline constexpr const char* paste_mode_off = "\033[?2004l";

// The most of one paste that is kept (a listing of 120 steps is a few hundred bytes); the
// rest is read and dropped, so memory stays bounded whatever comes.
inline constexpr std::size_t max_paste_bytes = 64 * 1024;

// The codes one code gives back: a start mark let go of, then the code itself.
class PasteCodes {
  public:
    void push(TerminalCode c) {
        if (count_ < items_.size()) items_[count_++] = c;
    }
    std::size_t size() const { return count_; }
    const TerminalCode* begin() const { return items_.data(); }
    const TerminalCode* end() const { return items_.data() + count_; }

  private:
    std::array<TerminalCode, 8> items_{};
    std::size_t count_ = 0;
};

class PasteReader {
  public:
    // A paste whose end mark has not come after wait_ms without a code is taken as it stands.
    explicit PasteReader(int wait_ms) : wait_ms_(wait_ms) {}

    PasteCodes feed(TerminalCode code, long now_ms);
    // wget_wch has nothing more: an ESC held is let go of (it is the Esc key).
    PasteCodes idle(long now_ms);
    // The paste that has ended, once. It came before the codes that feed or idle gave back
    // with it: take it first.
    std::optional<std::string> take_paste();

  private:
    enum class State { ground, start, text, end };
    State state_ = State::ground;
    int wait_ms_;
    long last_ms_ = 0;
    std::size_t matched_ = 0;  // characters of the mark matched so far
    std::string text_;
    std::optional<std::string> done_;

    void take(TerminalCode code, PasteCodes& out);
    void give_up_waiting(long now_ms, PasteCodes& out);
    void add_to_text(int code);
    void let_go_of_start(PasteCodes& out);
};

}  // namespace lumo
