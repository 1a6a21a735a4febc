// webfont: the font and palette of the web page, from the console fonts that render_screen
// draws with, so that the page's canvas and render_screen's pictures agree pixel for pixel.
//
//   webfont OUTPUT [FONT...]
//
// OUTPUT holds the 256 glyphs of code page 437 (16 bytes each, a row a byte, bit 7 the
// leftmost pixel), then the 16 VGA colours (red, green, blue bytes): 4144 bytes.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/vga_palette.hpp"
#include "tools/build/vga_font.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: webfont OUTPUT [FONT...]\n";
        return 2;
    }
    std::vector<std::string> fonts(argv + 2, argv + argc);
    if (fonts.empty()) fonts = lumo::default_font_files(lumo::console_font_dir);
    try {
        lumo::VgaFont font = lumo::load_vga_font(fonts);
        if (!font.missing.empty())
            std::cerr << "webfont: " << font.missing.size()
                      << " glyphs not in the fonts, drawn as boxes\n";
        std::string bytes;
        for (const lumo::Glyph& g : font.glyphs) bytes.append(g.begin(), g.end());
        for (const lumo::Rgb& c : lumo::vga_palette)
            for (int v : {c.r, c.g, c.b}) bytes += static_cast<char>(v);
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out.flush()) {
            std::cerr << "webfont: cannot write " << argv[1] << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "webfont: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
