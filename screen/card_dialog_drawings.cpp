// The drawings of the card dialog: the card picture and the dialog box with its shadow.
#include <array>
#include <string>

#include "platform/platform.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

std::string rep(int n, char c) {
    return std::string(static_cast<std::size_t>(n), c);
}

constexpr char dline = '\xCD', block = '\xDB', lower = '\xDC', upper = '\xDF', right = '\xDE';

// Twelve lines of 22 cells, drawn at rows 1 to 12 from column 36.
std::array<std::string, 12> card_lines() {
    const std::string b = " ";
    const std::string frame = b + block + b + block + rep(5, ' ') + block + b + block + b;
    const std::string notches =
        rep(4, ' ') + right + rep(5, ' ') + right + rep(5, ' ') + right + rep(5, ' ');
    return {
        rep(22, dline),
        b + rep(11, lower) + rep(10, ' '),
        b + block + b + rep(7, lower) + b + block + rep(10, ' '),
        frame + "VELDORAN" + b,
        frame + "calcomera",
        b + block + b + rep(6, upper) + block + upper + block + rep(3, upper) + rep(3, ' ') +
            "LUMO",
        b + rep(9, upper) + b + block + b + "PROGRAM" + rep(2, ' '),
        b + rep(11, upper) + rep(3, ' ') + "CARD" + rep(3, ' '),
        rep(22, '_'),
        rep(2, ' ') + "V" + b + right + rep(2, ' ') + "W" + rep(2, ' ') + right + rep(2, ' ') +
            "Y" + rep(2, ' ') + right + rep(2, ' ') + "Z" + rep(2, ' '),
        notches,
        notches,
    };
}

// Rewrites the cells with their own characters in dark grey on black: the shadow only
// darkens what lies under it.
void darken(Platform& pf, int row, int first_col, int last_col) {
    for (int c = first_col; c <= last_col; ++c) pf.put_cell(row, c, pf.char_at(row, c), 0x08);
}

}  // namespace

void draw_card_picture(Machine& m) {
    Platform& pf = *m.pf;
    pf.color(0, 7);
    static const std::array<std::string, 12> lines = card_lines();
    for (int n = 1; n <= 12; ++n) {
        pf.locate(n, 36);
        pf.print(lines[static_cast<std::size_t>(n - 1)]);
    }
    pf.color(7, 0);
}

// Leaves the colours at 7 on 1, in which the dialog's own text is written.
void draw_dialog_box(Machine& m, const std::string& title) {
    Platform& pf = *m.pf;
    std::string bar = title.substr(0, 28);
    bar.resize(28, ' ');
    pf.color(15, 2);
    pf.locate(14, 24);
    pf.print("  " + bar);
    pf.color(7, 1);
    for (int r = 15; r <= 18; ++r) {
        pf.locate(r, 24);
        pf.print("\xB3" + rep(28, ' ') + "\xB3");
        darken(pf, r, 54, 55);
    }
    pf.locate(19, 24);
    pf.print("\xC0" + rep(28, '\xC4') + "\xD9");
    darken(pf, 19, 54, 55);
    darken(pf, 20, 26, 55);
    pf.color(7, 1);
}

}  // namespace lumo
