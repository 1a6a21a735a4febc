#include "translator/screen_sink.hpp"

#include "platform/cp437.hpp"

namespace lumo {

namespace {

constexpr int text_fg = 7, text_bg = 1;  // light grey on blue
constexpr int bar_fg = 0, bar_bg = 7;    // black on light grey
constexpr int question_row = 4, question_col = 3;
constexpr int last_answer_col = 79;  // column 80 is the frame

const std::string file_missing_text = "File non trovato !";

}  // namespace

void PlatformSink::draw_screen() {
    p_.color(text_fg, text_bg);
    p_.cls();
    p_.color(bar_fg, bar_bg);
    p_.locate(1, 1);
    // 26 blanks, 28 characters of title and 26 blanks fill the 80 columns exactly.
    p_.print(std::string(26, ' ') + " Traduttore da LUMO a QB 4.5" + std::string(26, ' '));
    p_.color(text_fg, text_bg);
    for (int row = 2; row <= 23; ++row) {
        p_.locate(row, 1);
        p_.print("\xB3" + std::string(78, ' ') + "\xB3");
    }
    p_.locate(24, 1);
    p_.print("\xC0" + std::string(78, '\xC4') + "\xD9");
    p_.color(bar_fg, bar_bg);
    p_.locate(25, 1);
    p_.print(std::string(80, ' '));
    p_.color(text_fg, text_bg);
    p_.present(true);
}

// The answer is typed with echo after the question; Backspace takes back a character and
// Enter ends; a paste is typed as its first line. Keys that would run past the frame are
// refused.
std::string PlatformSink::ask(const std::string& question) {
    p_.locate(question_row, question_col);
    p_.print(question + "? ");
    const int first_col = p_.print_col;
    for (int col = first_col; col <= last_answer_col; ++col)
        p_.put_cell(question_row, col, ' ', p_.current_attr());
    std::string answer;
    for (;;) {
        const int col = first_col + static_cast<int>(answer.size());
        p_.set_cursor(question_row, col, true);
        p_.present(true);
        std::string key = p_.wait_key();
        if (key == "\r" || key == "\n") break;
        if (key == "\b" || key == "\x7F") {
            if (answer.empty()) continue;
            answer.pop_back();
            p_.put_cell(question_row, col - 1, ' ', p_.current_attr());
            continue;
        }
        if (is_paste_key(key)) {
            // A name pasted in the terminal: its first line, as if typed.
            std::string text = utf8_text_to_cp437(std::string_view(key).substr(2));
            for (char c : text.substr(0, text.find_first_of("\r\n"))) {
                const int at = first_col + static_cast<int>(answer.size());
                if (static_cast<unsigned char>(c) < 32 || at > last_answer_col) continue;
                answer += c;
                p_.put_cell(question_row, at, static_cast<unsigned char>(c), p_.current_attr());
            }
            continue;
        }
        if (key.size() != 1) continue;  // two-byte keys
        const auto byte = static_cast<unsigned char>(key[0]);
        if (byte < 32 || col > last_answer_col) continue;
        answer += key;
        p_.put_cell(question_row, col, byte, p_.current_attr());
    }
    p_.set_cursor(question_row, first_col + static_cast<int>(answer.size()), false);
    p_.present(true);
    // Typed on the machine's keyboard in code page 437; names of files here are UTF-8.
    return cp437_to_utf8(answer);
}

void PlatformSink::show(int row, int col, const std::string& text) {
    p_.color(text_fg, text_bg);
    p_.locate(row, col);
    p_.print(text);
    p_.present(true);
}

void PlatformSink::blank(int row, int first_col, int last_col) {
    p_.color(text_fg, text_bg);
    for (int col = first_col; col <= last_col; ++col) p_.put_cell(row, col, ' ', p_.current_attr());
}

void PlatformSink::file_not_found() {
    p_.locate(25, 2);
    p_.color(bar_fg, bar_bg);
    p_.print(file_missing_text);
    p_.beep();
    p_.color(text_fg, text_bg);
    p_.present(true);
}

void PlatformSink::fail() {
    p_.beep();
    clear();
}

void PlatformSink::clear() {
    p_.color(text_fg, text_bg);
    p_.cls();
    p_.present(true);
}

std::string PlainSink::ask(const std::string& question) {
    out_ << question << "? " << std::flush;
    std::string answer;
    // End of input counts as an empty answer, which ends the run; otherwise the caller would go on
    // asking.
    if (!std::getline(in_, answer)) answer.clear();
    if (!answer.empty() && answer.back() == '\r') answer.pop_back();
    out_ << '\n' << std::flush;
    return answer;
}

// The position is dropped, so each unmatched-line number gets a line of its own.
void PlainSink::show(int, int, const std::string& text) {
    out_ << text << '\n' << std::flush;
}

void PlainSink::file_not_found() {
    out_ << file_missing_text << '\n' << std::flush;
}

}  // namespace lumo
