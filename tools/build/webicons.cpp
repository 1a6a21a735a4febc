// webicons: the web page's icons, drawn from the machine's own picture (schermi/lumo.bld) in
// the VGA font: the LUMO lettering over the keys 7 to 3, scaled by whole pixels on the
// picture's grey, so that the icon of the installed page is the machine as the page shows it.
//
//   webicons PICTURE OUTPUT-FOLDER [FONT...]
//
// Writes icon-192.png and icon-512.png into OUTPUT-FOLDER.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/vga_palette.hpp"
#include "tools/build/vga_font.hpp"
#include "tools/render_screen_cells.hpp"
#include "tools/render_screen_png.hpp"

namespace {

// Blocks of the picture, stacked from the top: the lettering, then the keys 7 8 9, 4 5 6 and
// 1 2 3 with their shadows.
struct Block {
    int row, col, rows, cols;
};
constexpr Block lettering{4, 39, 3, 21};
constexpr Block keys{18, 29, 6, 18};
constexpr int gap_px = 8;  // between the two blocks, in font pixels
constexpr int sizes[] = {192, 512};
constexpr int margin_share = 12;  // at least a twelfth of the side is left on each edge

void paste(lumo::RgbImage& to, const lumo::RgbImage& from, int x0, int y0) {
    for (int y = 0; y < from.height; ++y)
        std::copy_n(from.pixels.begin() + static_cast<std::ptrdiff_t>(y) * from.width * 3,
                    from.width * 3,
                    to.pixels.begin() + (static_cast<std::ptrdiff_t>(y0 + y) * to.width + x0) * 3);
}

lumo::RgbImage icon(const lumo::ScreenCells& picture, const lumo::VgaFont& font, int side) {
    auto width = [](const Block& b) { return b.cols * lumo::cell_width; };
    auto height = [](const Block& b) { return b.rows * lumo::glyph_height; };
    int content_w = std::max(width(lettering), width(keys));
    int content_h = height(lettering) + gap_px + height(keys);
    int room = side - 2 * (side / margin_share);
    int scale = std::max(1, std::min(room / content_w, room / content_h));
    // The picture's grey, the paper around the lettering.
    const lumo::Rgb& grey = lumo::vga_palette[picture.at(lettering.row, lettering.col).attr >> 4];
    lumo::RgbImage out;
    out.width = out.height = side;
    out.pixels.resize(static_cast<std::size_t>(side) * side * 3);
    for (std::size_t i = 0; i < out.pixels.size(); i += 3) {
        out.pixels[i] = static_cast<std::uint8_t>(grey.r);
        out.pixels[i + 1] = static_cast<std::uint8_t>(grey.g);
        out.pixels[i + 2] = static_cast<std::uint8_t>(grey.b);
    }
    int y = (side - content_h * scale) / 2;
    for (const Block& b : {lettering, keys}) {
        lumo::RgbImage part =
            lumo::render_cells(picture.crop(b.row, b.col, b.rows, b.cols), font, scale);
        paste(out, part, (side - part.width) / 2, y);
        y += part.height + gap_px * scale;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: webicons PICTURE OUTPUT-FOLDER [FONT...]\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::vector<std::string> fonts(argv + 3, argv + argc);
    if (fonts.empty()) fonts = lumo::default_font_files(lumo::console_font_dir);
    try {
        if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        lumo::ScreenCells picture = lumo::cells_from_screen_bytes(bytes);
        lumo::VgaFont font = lumo::load_vga_font(fonts);
        for (int side : sizes)
            lumo::write_png(std::string(argv[2]) + "/icon-" + std::to_string(side) + ".png",
                            icon(picture, font, side));
    } catch (const std::exception& e) {
        std::cerr << "webicons: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
