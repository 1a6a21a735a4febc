// The one-line field editor of the card dialog: a signed whole number typed on the PC
// keyboard into a few cells, with cursor and editing keys.
//
// The text is shared with the caller and changed in place. p is the text position the next
// character goes to (1 to length + 1), and the cursor stands on cell p. Until the cursor has
// been moved by an editing key, characters are appended; after that they overwrite.
#include <algorithm>
#include <string>

#include "platform/platform.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

constexpr char key_backspace = 8, key_enter = 13, key_escape = 27;

struct FieldEditor {
    Machine& m;
    std::string& text;
    int row, col, length;
    char fill = '_';
    int p = 1;
    bool moved = false;

    Platform& pf() { return *m.pf; }
    int size() const { return static_cast<int>(text.size()); }
    bool has_char_at(int pos) const { return pos >= 1 && pos <= size(); }

    void draw() {
        pf().set_cursor(row, col, false);
        if (!text.empty() && text.front() == ' ') text.erase(0, 1);
        if (size() > length) text.resize(static_cast<std::size_t>(length));
        pf().locate(row, col);
        pf().print(text + std::string(static_cast<std::size_t>(length - size()), fill));
    }
    // The cursor as a tall block on cell `cell` of the field.
    void cursor_on(int cell) {
        pf().cursor_start = 1, pf().cursor_end = 10;
        pf().set_cursor(row, col + cell - 1, true);
    }

    void store(char c) {
        if (p == 1 && !moved) text.clear();  // a fresh field: the first key replaces the text
        if (size() < p || !moved) {
            text.push_back(c);
            draw();
        } else {
            text[static_cast<std::size_t>(p - 1)] = c;
            pf().locate(row, col + p - 1);
            pf().print(std::string(1, c));
        }
        ++p;
        cursor_on(p);
    }

    // Each failed test beeps once, so one key may beep more than once.
    void typed(char c) {
        bool refused = false, stored = false;
        auto refuse = [&] { pf().beep(), refused = true; };
        if (p == length + 1) refuse();
        if (static_cast<unsigned char>(c) < 32) refuse();
        if (c == '+' || c == '-') {
            if (p == 1) {
                store(c);
                stored = true;
            } else {
                refuse();
            }
        }
        if (!stored && (c < '0' || c > '9')) refuse();
        if (!refused && !stored) store(c);
    }

    void backspace() {
        if (text.empty()) {
            pf().beep();
            p = 1, moved = false;
        } else {
            text.pop_back();
            draw();
            p = size() + 1;
        }
        cursor_on(p);
    }

    // Returns false for the keys that leave the field.
    bool editing_key(int scan) {
        switch (scan) {
            case scan_right:
                if (p == length + 1) break;
                if (has_char_at(p)) {
                    ++p, moved = true;
                } else {
                    pf().beep();
                }
                break;
            case scan_left:
                if (p > 1) {
                    --p, moved = true;
                } else {
                    pf().beep();
                }
                break;
            case scan_del:
                if (has_char_at(p)) {
                    text.erase(static_cast<std::size_t>(p - 1), 1);
                    draw();
                } else {
                    pf().beep();
                }
                moved = true;
                break;
            case scan_ins:
                if (size() >= length) {
                    pf().beep();
                    return true;
                }
                text.insert(static_cast<std::size_t>(std::min(p - 1, size())), 1, ' ');
                draw();
                moved = true;
                break;
            case scan_end:
                p = size() + 1;
                draw();
                moved = true;
                break;
            case scan_down:
            case scan_up:
                return false;
            default:
                pf().beep();
                return true;
        }
        cursor_on(p);
        return true;
    }

    // Returns false for the keys that leave the field.
    bool handle(const std::string& key) {
        if (key.size() >= 2 && key[0] == '\0')
            return editing_key(static_cast<unsigned char>(key[1]));
        if (key.empty()) return true;
        char c = key[0];
        if (c == key_enter || c == key_escape) return false;
        if (c == key_backspace) {
            backspace();
        } else {
            typed(c);
        }
        return true;
    }

    void run() {
        fill = '_';
        draw();
        cursor_on(1);
        p = 1, moved = false;
        pf().present(true);
        while (handle(pf().wait_key())) pf().present(true);
        fill = ' ';
        draw();
        pf().present(true);
    }
};

}  // namespace

void edit_field(Machine& m, std::string& text, int row, int col, int length) {
    if (length < 1) length = 1;
    FieldEditor editor{m, text, row, col, length};
    editor.run();
}

}  // namespace lumo
