// The screenshot tool's drawing: VGA cells in the palette's colours with the ninth column of
// the line-drawing characters, and a PNG whose pixels read back as drawn.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>

#include "terminal/terminal_colours.hpp"
#include "tools/render_screen_png.hpp"

namespace lumo {
namespace {

// Each glyph lights one known column, so a pixel's colour tells which column it was drawn from.
// Bit 7 is the leftmost: 0x80 lights column 0, 0x01 column 7. With column 7 lit in every glyph but
// 'A', a ninth column that copies it differs from one left as paper.
VgaFont test_font() {
    VgaFont f;
    for (Glyph& g : f.glyphs) g.fill(0x01);  // only the eighth column lit
    f.glyphs['A'].fill(0x80);                // only the first column lit
    return f;
}

// Pixels lie row by row, three bytes each with no padding: in an image 18 wide, (10, 2) starts at
// byte (2 * 18 + 10) * 3 = 138. x and y must lie inside the image.
Rgb pixel(const RgbImage& img, int x, int y) {
    std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) +
                      static_cast<std::size_t>(x)) *
                     3;
    return {img.pixels[at], img.pixels[at + 1], img.pixels[at + 2]};
}

struct PixelCase {
    const char* name;
    std::uint8_t ch, attr;
    int x, y;    // pixel inside the cell
    int colour;  // VGA colour expected there
};

// The low four bits of attr are the ink, the high four the paper: 0x1E is ink 14 on paper 1. 0xC4
// and 0xE0 have the same test glyph, so only the character code can decide their ninth column.
const PixelCase pixel_cases[] = {
    {"ink_in_first_column", 'A', 0x1E, 0, 0, 14},
    {"paper_beside_it", 'A', 0x1E, 1, 5, 1},
    {"eighth_column_ink", 'B', 0x4F, 7, 15, 15},
    {"ninth_column_paper_for_letters", 'B', 0x4F, 8, 3, 4},
    {"ninth_column_ink_for_line_drawing", 0xC4, 0x70, 8, 3, 0},
    {"ninth_column_paper_after_line_drawing", 0xE0, 0x70, 8, 3, 7},
    {"bright_background_bit", 'B', 0xF0, 3, 3, 15},
};

class RenderCell : public ::testing::TestWithParam<PixelCase> {};

TEST_P(RenderCell, UsesThePaletteAndTheNinthColumnRule) {
    const PixelCase& c = GetParam();
    ScreenCells s(1, 2);
    // Rows and columns count from 1, so this is the second cell; its pixels start at x =
    // cell_width.
    s.at(1, 2) = Cell{c.ch, c.attr};
    RgbImage img = render_cells(s, test_font(), 1);
    ASSERT_EQ(img.width, 18);
    ASSERT_EQ(img.height, 16);
    EXPECT_EQ(pixel(img, cell_width + c.x, c.y), vga_palette[static_cast<std::size_t>(c.colour)]);
}

INSTANTIATE_TEST_SUITE_P(Pixels, RenderCell, ::testing::ValuesIn(pixel_cases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Png, HeaderAndInflatedRowsMatchTheImage) {
    RgbImage img;
    img.width = 3, img.height = 2;
    for (int i = 0; i < 18; ++i) img.pixels.push_back(static_cast<std::uint8_t>(i * 13));
    std::string png = encode_png(img);
    ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    ASSERT_EQ(png.substr(12, 4), "IHDR");
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\0\3\0\0\0\2", 8));
    EXPECT_EQ(png.substr(24, 2), std::string("\x08\x02", 2));  // 8-bit RGB
    std::size_t idat = png.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        // Without the cast a byte from 0x80 up could be sign-extended and overwrite the higher
        // bits of v.
        for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(png[at + i]);
        return v;
    };
    std::uint32_t length = be32(idat - 4);
    // Each row is a filter byte and 3 * 3 colour bytes, ten in all.
    std::string raw(2 * (1 + 9), '\xff');
    uLongf raw_size = static_cast<uLongf>(raw.size());
    // raw_size goes in as the room available and comes back as the bytes written.
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &raw_size,
                         reinterpret_cast<const Bytef*>(png.data() + idat + 4), length),
              Z_OK);
    ASSERT_EQ(raw_size, raw.size());
    for (int y = 0; y < 2; ++y) {
        // Filter 0 stores a row unchanged, so its bytes compare directly with the pixels.
        EXPECT_EQ(raw[static_cast<std::size_t>(y) * 10], '\0') << "filter byte of row " << y;
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(static_cast<std::uint8_t>(raw[static_cast<std::size_t>(y * 10 + 1 + i)]),
                      img.pixels[static_cast<std::size_t>(y * 9 + i)]);
    }
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
}

TEST(ConsoleFont, EveryByteOfTheCodePageHasItsGlyph) {
    std::vector<std::string> files = default_font_files(console_font_dir);
    if (!std::ifstream(files.front())) GTEST_SKIP() << "no console fonts (console-setup-linux)";
    VgaFont f = load_vga_font(files);
    // The message is evaluated only on failure, so front() is never called on an empty list.
    EXPECT_TRUE(f.missing.empty())
        << f.missing.size() << " bytes without a glyph, first " << f.missing.front();
    EXPECT_EQ(f.glyphs[' '], Glyph{});
    EXPECT_EQ(f.glyphs[0], Glyph{});
    Glyph full;
    full.fill(0xFF);
    EXPECT_EQ(f.glyphs[219], full) << "the full block fills its cell";
    EXPECT_NE(f.glyphs[4], Glyph{}) << "the diamond";
    EXPECT_NE(f.glyphs['A'], f.glyphs['B']);
}

TEST(ConsoleFont, NoReadableFontSaysWhichPackageHasThem) {
    try {
        load_vga_font({"/nonexistent/font.psf.gz"});
        FAIL() << "no font, no glyphs";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("console-setup-linux"), std::string::npos);
    }
}

}  // namespace
}  // namespace lumo
