/*
 * Draws a grid of cells into an RGB pixel buffer and packs that buffer into a PNG file.
 * render_cells sizes the image from the grid and the scale, then looks up each cell's glyph and
 * its two colours and fills the pixels. encode_png compresses the rows with zlib and wraps them in
 * chunks in the order PNG demands: header, data, end. write_png puts the result on disk.
 */
#include "tools/render_screen_png.hpp"

#include <zlib.h>

#include <fstream>
#include <stdexcept>

#include "platform/vga_palette.hpp"

namespace lumo {
namespace {

// PNG stores its integers with the highest byte first: 720 becomes 00 00 02 D0.
void put_be32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// The length counts the data alone, while the checksum covers the type and the data, hence the
// joined body. The type must have four characters; an empty chunk still carries its length and
// checksum.
void put_chunk(std::string& out, const char* type, const std::string& data) {
    put_be32(out, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    auto crc =
        crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    put_be32(out, static_cast<std::uint32_t>(crc));
}

// Whether the glyph's eighth column continues into the ninth (the VGA's line graphics).
bool extends_to_ninth(int ch) {
    return ch >= 0xC0 && ch <= 0xDF;
}

// The pixel must lie inside the image, whose buffer render_cells has already sized. In a
// 720-pixel-wide image, x 2, y 1 begins at byte (720 + 2) * 3 = 2166.
void fill_pixel(RgbImage& img, int x, int y, const Rgb& c) {
    std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) +
                      static_cast<std::size_t>(x)) *
                     3;
    img.pixels[at] = static_cast<std::uint8_t>(c.r);
    img.pixels[at + 1] = static_cast<std::uint8_t>(c.g);
    img.pixels[at + 2] = static_cast<std::uint8_t>(c.b);
}

}  // namespace

RgbImage render_cells(const ScreenCells& screen, const VgaFont& font, int scale) {
    if (scale < 1) scale = 1;
    RgbImage img;
    img.width = screen.cols * cell_width * scale;
    img.height = screen.rows * glyph_height * scale;
    img.pixels.assign(
        static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 3, 0);
    for (int row = 1; row <= screen.rows; ++row) {
        for (int col = 1; col <= screen.cols; ++col) {
            const Cell& cell = screen.at(row, col);
            const Rgb& ink = vga_palette[cell.attr & 15];
            // The whole high half of the attribute picks the paper, so 1Fh is colour 15 on colour
            // 1 and F0h has a bright background.
            const Rgb& paper = vga_palette[cell.attr >> 4];
            const Glyph& g = font.glyphs[cell.ch];
            for (int y = 0; y < glyph_height; ++y) {
                std::uint8_t bits = g[static_cast<std::size_t>(y)];
                for (int x = 0; x < cell_width; ++x) {
                    bool on = x < 8 ? ((bits >> (7 - x)) & 1) != 0
                                    : extends_to_ninth(cell.ch) && (bits & 1) != 0;
                    // Positions are worked out in font pixels and scaled last: at scale 2 the
                    // second column starts at pixel 18.
                    int px = ((col - 1) * cell_width + x) * scale;
                    int py = ((row - 1) * glyph_height + y) * scale;
                    for (int sy = 0; sy < scale; ++sy)
                        for (int sx = 0; sx < scale; ++sx)
                            fill_pixel(img, px + sx, py + sy, on ? ink : paper);
                }
            }
        }
    }
    return img;
}

std::string encode_png(const RgbImage& image) {
    std::string raw;
    std::size_t stride = static_cast<std::size_t>(image.width) * 3;
    raw.reserve((stride + 1) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        // Every PNG row starts with a filter byte, so a 720 x 400 image takes 2161 * 400 = 864400
        // bytes before compression.
        raw += '\0';  // filter type none
        raw.append(reinterpret_cast<const char*>(image.pixels.data()) +
                       static_cast<std::size_t>(y) * stride,
                   stride);
    }
    // compressBound gives the worst case; compress2 then overwrites packed_size with the real
    // length, and the resize below cuts off the unused tail.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packed_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  9) != Z_OK)
        throw std::runtime_error("the image could not be compressed");
    packed.resize(packed_size);

    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    put_be32(header, static_cast<std::uint32_t>(image.width));
    put_be32(header, static_cast<std::uint32_t>(image.height));
    // The explicit length is needed because the zero bytes would otherwise end the literal early.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no interlace
    put_chunk(out, "IHDR", header);
    put_chunk(out, "IDAT", packed);
    put_chunk(out, "IEND", "");
    return out;
}

void write_png(const std::string& path, const RgbImage& image) {
    // Encoding comes before the file is opened, so a compression failure leaves an existing file
    // untouched.
    std::string png = encode_png(image);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Closing before the test flushes the buffer, so a write that fails only at that point is
    // reported too.
    f.close();
    if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace lumo
