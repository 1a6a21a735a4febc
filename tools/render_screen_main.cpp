// render_screen: a PNG picture of a text screen, for the README and for looking at failures.
//
//   render_screen [options] INPUT OUTPUT.png
//     INPUT   a picture file (.bld), a 4000-byte screen dump, or the text of
//             `tmux capture-pane -e -p -N` ("-" reads standard input)
//     --size ROWSxCOLS   the grid a capture is read into (default 25x80)
//     --crop ROW,COL     draw only the 25 x 80 screen whose first cell is there (from 1)
//     --scale N          pixels per font pixel (default 1: 720 x 400 for a whole screen)
//     --font FILE        a console font (PSF, may be gzipped); repeat to add fallbacks
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tools/build/vga_font.hpp"
#include "tools/render_screen_cells.hpp"
#include "tools/render_screen_png.hpp"

namespace {

struct Options {
    std::string input, output;
    int rows = 25, cols = 80;
    int crop_row = 0, crop_col = 0;
    int scale = 1;
    std::vector<std::string> fonts;
};

int usage() {
    std::cerr << "usage: render_screen [--size ROWSxCOLS] [--crop ROW,COL] [--scale N] "
                 "[--font FILE]... INPUT OUTPUT.png\n";
    return 2;
}

bool parse_pair(const std::string& text, char sep, int& a, int& b) {
    std::istringstream in(text);
    char c = 0;
    return static_cast<bool>(in >> a >> c >> b) && c == sep && a > 0 && b > 0;
}

bool parse_options(int argc, char** argv, Options& o) {
    std::vector<std::string> plain;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool has_value = i + 1 < argc;
        if (a == "--size" && has_value) {
            if (!parse_pair(argv[++i], 'x', o.rows, o.cols)) return false;
        } else if (a == "--crop" && has_value) {
            if (!parse_pair(argv[++i], ',', o.crop_row, o.crop_col)) return false;
        } else if (a == "--scale" && has_value) {
            o.scale = std::atoi(argv[++i]);
            if (o.scale < 1 || o.scale > 8) return false;
        } else if (a == "--font" && has_value) {
            o.fonts.push_back(argv[++i]);
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            return false;
        } else {
            plain.push_back(a);
        }
    }
    if (plain.size() != 2) return false;
    o.input = plain[0], o.output = plain[1];
    return true;
}

bool read_input(const std::string& path, std::string& bytes) {
    if (path == "-") {
        bytes.assign(std::istreambuf_iterator<char>(std::cin), {});
        return true;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    bytes.assign(std::istreambuf_iterator<char>(f), {});
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse_options(argc, argv, o)) return usage();
    std::string bytes;
    if (!read_input(o.input, bytes)) {
        std::cerr << "render_screen: cannot read " << o.input << "\n";
        return 1;
    }
    try {
        lumo::ScreenCells screen = lumo::cells_from_any(bytes, o.rows, o.cols);
        if (o.crop_row > 0) screen = screen.crop(o.crop_row, o.crop_col, 25, 80);
        if (o.fonts.empty()) o.fonts = lumo::default_font_files(lumo::console_font_dir);
        lumo::VgaFont font = lumo::load_vga_font(o.fonts);
        if (!font.missing.empty())
            std::cerr << "render_screen: " << font.missing.size()
                      << " glyphs not in the fonts, drawn as boxes\n";
        lumo::write_png(o.output, lumo::render_cells(screen, font, o.scale));
    } catch (const std::exception& e) {
        std::cerr << "render_screen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
