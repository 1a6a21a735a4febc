#include "terminal/text_keys.hpp"

#include <cstdlib>

#include "platform/cp437.hpp"
#include "platform/platform.hpp"
#include "terminal/terminal_input.hpp"

namespace lumo {

namespace {

constexpr unsigned char esc = 0x1B;

// CSI n ~ : the editing keys and F1 to F12 of VT and xterm terminals (and rxvt's Home/End).
int scan_of_tilde(int n) {
    switch (n) {
        case 1:
        case 7:
            return scan_home;
        case 2:
            return scan_ins;
        case 3:
            return scan_del;
        case 4:
        case 8:
            return scan_end;
        case 5:
            return scan_page_up;
        case 6:
            return scan_page_down;
        case 23:
            return scan_of_function_key(11);
        case 24:
            return scan_of_function_key(12);
        default:
            break;
    }
    if (n >= 11 && n <= 15) return scan_of_function_key(n - 10);  // F1 to F5
    if (n >= 17 && n <= 21) return scan_of_function_key(n - 11);  // F6 to F10
    return 0;
}

// The final letter of CSI or SS3 that both forms share: arrows, Home, End, F1 to F4.
int scan_of_letter(unsigned char c) {
    switch (c) {
        case 'A':
            return scan_up;
        case 'B':
            return scan_down;
        case 'C':
            return scan_right;
        case 'D':
            return scan_left;
        case 'H':
            return scan_home;
        case 'F':
            return scan_end;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return scan_of_function_key(c - 'P' + 1);
        default:
            return 0;
    }
}

void push_scan(int scan, std::vector<std::string>& keys) {
    if (scan != 0) keys.push_back(two_byte_key(scan));
}

}  // namespace

void TextKeyDecoder::feed(unsigned char byte, long now_ms, std::vector<std::string>& keys) {
    switch (state_) {
        case State::ground:
            ground(byte, keys);
            break;
        case State::escape:
            if (byte == '[') {
                state_ = State::csi, parameters_.clear(), too_long_ = false;
            } else if (byte == 'O') {
                state_ = State::ss3;
            } else {
                // Esc, then whatever came (Alt and a key sends them so).
                state_ = State::ground;
                keys.push_back("\x1b");
                ground(byte, keys);
            }
            break;
        case State::csi:
            if (byte == '[' && parameters_.empty()) {
                state_ = State::linux_function;  // ESC [ [ A .. E: F1 to F5
            } else if (byte >= 0x20 && byte <= 0x3F) {
                if (parameters_.size() < longest_parameters)
                    parameters_ += static_cast<char>(byte);
                else
                    too_long_ = true;
            } else if (byte >= 0x40 && byte <= 0x7E) {
                state_ = State::ground;
                if (!too_long_) finish_csi(byte, keys);
            } else {
                // Not part of a sequence: what was begun is dropped, the byte read afresh.
                state_ = State::ground;
                ground(byte, keys);
            }
            break;
        case State::ss3:
            state_ = State::ground;
            if (byte >= 0x40 && byte <= 0x7E)
                finish_ss3(byte, keys);
            else
                ground(byte, keys);
            break;
        case State::linux_function:
            state_ = State::ground;
            if (byte >= 'A' && byte <= 'E') push_scan(scan_of_function_key(byte - 'A' + 1), keys);
            break;
        case State::utf8:
            if ((byte & 0xC0) != 0x80) {
                state_ = State::ground;  // cut short: dropped
                ground(byte, keys);
                break;
            }
            code_point_ = (code_point_ << 6) | (byte & 0x3F);
            if (--continuation_left_ == 0) {
                state_ = State::ground;
                if (auto b = cp437_from_code_point(code_point_); b && *b != 0)
                    keys.push_back(std::string(1, static_cast<char>(*b)));
            }
            break;
    }
    since_ms_ = now_ms;
}

void TextKeyDecoder::ground(unsigned char byte, std::vector<std::string>& keys) {
    bool cr = byte == '\r';
    bool lf_of_cr = byte == '\n' && after_cr_;
    after_cr_ = cr;
    if (lf_of_cr) return;
    if (byte == esc) {
        state_ = State::escape;
    } else if (cr || byte == '\n') {
        keys.push_back("\r");
    } else if (byte == 0x7F || byte == '\b') {
        keys.push_back("\b");
    } else if (byte == 0) {
        // A NUL would read as the first byte of a two-byte key: nothing.
    } else if (byte < 0x80) {
        keys.push_back(std::string(1, static_cast<char>(byte)));
    } else if (byte >= 0xC2 && byte <= 0xF4) {
        state_ = State::utf8;
        continuation_left_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
        code_point_ = byte & (byte >= 0xF0 ? 0x07 : byte >= 0xE0 ? 0x0F : 0x1F);
    }
    // Any other byte begins no character of UTF-8: nothing.
}

void TextKeyDecoder::finish_csi(unsigned char final_byte, std::vector<std::string>& keys) {
    // The first parameter names the key of "~"; a second one (";5") is its modifiers, which
    // make no other PC key here.
    if (final_byte == '~') {
        push_scan(scan_of_tilde(std::atoi(parameters_.c_str())), keys);
        return;
    }
    // Private or intermediate bytes make some other report (a mouse, a status): none is a key.
    if (!parameters_.empty() && (parameters_[0] < '0' || parameters_[0] > ';')) return;
    push_scan(scan_of_letter(final_byte), keys);
}

void TextKeyDecoder::finish_ss3(unsigned char final_byte, std::vector<std::string>& keys) {
    // The keypad's own codes (a terminal left in application keypad mode sends them), as
    // screen mode takes them: / and * a calculator's, the rest the main keyboard's.
    std::size_t count = 0;
    const KeypadKey* keypad = keypad_keys(count);
    for (std::size_t i = 0; i < count; ++i)
        if (static_cast<unsigned char>(keypad[i].sequence[2]) == final_byte)
            return keys.push_back(std::string(keypad[i].pc_key, keypad[i].pc_length));
    push_scan(scan_of_letter(final_byte), keys);
}

void TextKeyDecoder::idle(long now_ms, std::vector<std::string>& keys) {
    if (now_ms - since_ms_ < wait_ms_) return;
    if (state_ == State::escape) {
        keys.push_back("\x1b");
    } else if (state_ == State::csi && parameters_.empty()) {
        keys.push_back("\x1b");
        keys.push_back("[");
    } else if (state_ == State::ss3) {
        keys.push_back("\x1b");
        keys.push_back("O");
    }
    // A sequence begun and left unfinished is dropped.
    state_ = State::ground;
}

}  // namespace lumo
