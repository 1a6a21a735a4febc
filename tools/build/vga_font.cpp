/*
 * Builds a glyph bitmap for each code page 437 byte out of PSF console fonts. load_vga_font reads
 * the files in the order given, unpacks and parses each into a PsfFont, and skips those that
 * cannot be read or parsed. It then turns each byte into its code point, takes the glyph from the
 * first font that has it, and scales that to the VGA cell. A byte no font covers gets a hollow box
 * and is listed as missing.
 */
#include "tools/build/vga_font.hpp"

#include <zlib.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/cp437.hpp"

namespace lumo {
namespace {

// Glyphs the fonts carry under a neighbouring code point only.
const std::map<char32_t, char32_t> aliases = {
    {0x25BA, 0x25B6},  // black right-pointing pointer: triangle
    {0x25C4, 0x25C0},  // black left-pointing pointer: triangle
};

// Common form of both PSF versions. A font without a Unicode table leaves glyph_of empty, so no
// glyph is ever found in it.
struct PsfFont {
    int height = 0, bytes_per_row = 1;
    std::vector<std::string> glyphs;   // bitmaps, height x bytes_per_row bytes each
    std::map<char32_t, int> glyph_of;  // first glyph for every code point
};

std::optional<std::string> read_gzip_or_plain(const std::string& path) {
    gzFile f = gzopen(path.c_str(), "rb");  // reads plain files unchanged
    if (!f) return std::nullopt;
    std::string data;
    char buf[65536];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) data.append(buf, static_cast<std::size_t>(n));
    // gzread gives 0 at the end of the data and a negative number on an error, so data cut short
    // by an error is dropped, not parsed.
    bool ok = n == 0;
    gzclose(f);
    if (!ok) return std::nullopt;
    return data;
}

// The caller must make sure that at + 1 is inside the data. The casts keep bytes above 0x7F from
// being sign-extended into the upper bits.
unsigned le16(std::string_view d, std::size_t at) {
    return static_cast<std::uint8_t>(d[at]) | static_cast<std::uint8_t>(d[at + 1]) << 8;
}

unsigned le32(std::string_view d, std::size_t at) {
    return le16(d, at) | le16(d, at + 2) << 16;
}

std::optional<PsfFont> parse_psf1(std::string_view d) {
    if (d.size() < 4) return std::nullopt;
    unsigned mode = static_cast<std::uint8_t>(d[2]), size = static_cast<std::uint8_t>(d[3]);
    std::size_t count = (mode & 1) ? 512 : 256, at = 4;
    // With 256 glyphs of 16 bytes the file needs at least 4 + 4096 = 4100 bytes; this check keeps
    // the reads below in range.
    if (size == 0 || d.size() < at + count * size) return std::nullopt;
    PsfFont f;
    f.height = static_cast<int>(size);
    for (std::size_t i = 0; i < count; ++i) f.glyphs.emplace_back(d.substr(at + i * size, size));
    at += count * size;
    if (!(mode & 2)) return f;
    std::size_t glyph = 0;
    bool in_sequence = false;  // code point sequences name composed glyphs: not ours
    // Each glyph has a list of 16-bit code points closed by 0xFFFF, and 0xFFFE starts the
    // sequences within it. A table that ends early keeps the entries read so far.
    while (glyph < count && at + 2 <= d.size()) {
        unsigned v = le16(d, at);
        at += 2;
        if (v == 0xFFFF)
            ++glyph, in_sequence = false;
        else if (v == 0xFFFE)
            in_sequence = true;
        else if (!in_sequence)
            f.glyph_of.emplace(v, static_cast<int>(glyph));
    }
    return f;
}

std::optional<PsfFont> parse_psf2(std::string_view d) {
    if (d.size() < 32) return std::nullopt;
    std::size_t header = le32(d, 8), flags = le32(d, 12), count = le32(d, 16);
    std::size_t size = le32(d, 20), height = le32(d, 24), width = le32(d, 28);
    // A row takes whole bytes: a 9 by 16 glyph has 2 bytes per row and must state a size of 32.
    // Widths over 32 are refused.
    if (height == 0 || width == 0 || width > 8 * 4 || size != height * ((width + 7) / 8) ||
        count > 65536 || d.size() < header + count * size)
        return std::nullopt;
    PsfFont f;
    f.height = static_cast<int>(height);
    f.bytes_per_row = static_cast<int>((width + 7) / 8);
    for (std::size_t i = 0; i < count; ++i)
        f.glyphs.emplace_back(d.substr(header + i * size, size));
    if (!(flags & 1)) return f;
    std::size_t at = header + count * size, glyph = 0;
    bool in_sequence = false;
    // As in PSF1, but the code points are UTF-8 and the marks are the single bytes 0xFF and 0xFE,
    // which never occur in UTF-8.
    while (glyph < count && at < d.size()) {
        auto b = static_cast<std::uint8_t>(d[at]);
        if (b == 0xFF)
            ++glyph, ++at, in_sequence = false;
        else if (b == 0xFE)
            ++at, in_sequence = true;
        else if (std::optional<char32_t> cp = decode_utf8(d, at)) {
            if (!in_sequence) f.glyph_of.emplace(*cp, static_cast<int>(glyph));
        } else {
            // Steps over a byte that does not decode, so the loop cannot stall on it.
            ++at;
        }
    }
    return f;
}

std::optional<PsfFont> parse_psf(std::string_view d) {
    if (d.size() >= 2 && static_cast<std::uint8_t>(d[0]) == 0x36 &&
        static_cast<std::uint8_t>(d[1]) == 0x04)
        return parse_psf1(d);
    if (d.size() >= 4 && le32(d, 0) == 0x864AB572u) return parse_psf2(d);
    return std::nullopt;
}

// The font's bitmap scaled to 16 rows of its first 8 columns.
Glyph to_vga_glyph(const PsfFont& f, int index) {
    const std::string& bits = f.glyphs[static_cast<std::size_t>(index)];
    Glyph g{};
    for (int y = 0; y < glyph_height; ++y) {
        // Picks the nearest source row at or above: a font 8 rows high has each row doubled, one
        // of 32 rows gives every second row. The result stays below f.height.
        int src = y * f.height / glyph_height;
        g[static_cast<std::size_t>(y)] =
            static_cast<std::uint8_t>(bits[static_cast<std::size_t>(src * f.bytes_per_row)]);
    }
    return g;
}

Glyph hollow_box() {
    Glyph g{};
    // 0x7E draws the six middle pixels as top and bottom edges, 0x42 only the two outer ones of
    // those as sides.
    for (int y = 2; y <= 13; ++y)
        g[static_cast<std::size_t>(y)] = (y == 2 || y == 13) ? 0x7E : 0x42;
    return g;
}

}  // namespace

std::vector<std::string> default_font_files(const std::string& dir) {
    std::vector<std::string> files;
    // The order is a preference, as load_vga_font takes a glyph from the earliest font that has
    // it.
    for (const char* name : {"FullGreek-VGA16", "Lat15-VGA16", "Uni2-VGA16", "FullCyrSlav-VGA16",
                             "CyrKoi-VGA16", "Arabic-VGA16"})
        files.push_back(dir + "/" + name + ".psf.gz");
    return files;
}

VgaFont load_vga_font(const std::vector<std::string>& files) {
    std::vector<PsfFont> fonts;
    std::string tried;
    for (const std::string& path : files) {
        std::optional<std::string> data = read_gzip_or_plain(path);
        std::optional<PsfFont> f = data ? parse_psf(*data) : std::nullopt;
        if (f) fonts.push_back(std::move(*f));
        tried += (tried.empty() ? "" : ", ") + path;
    }
    if (fonts.empty())
        throw std::runtime_error("no console font could be read (tried " + tried +
                                 "); Debian has them in the package console-setup-linux");
    VgaFont out;
    for (int byte = 0; byte < 256; ++byte) {
        char32_t cp = cp437_code_point(static_cast<std::uint8_t>(byte));
        // These bytes keep the glyph that out started with and do not count as missing.
        if (cp == 0x20 || cp == 0xA0) continue;  // blanks: no ink
        std::vector<char32_t> wanted = {cp};
        if (auto a = aliases.find(cp); a != aliases.end()) wanted.push_back(a->second);
        bool found = false;
        // The exact code point is tried in all fonts before its alias in any, so U+25BA in a later
        // font wins over U+25B6 in the first.
        for (char32_t want : wanted) {
            for (const PsfFont& f : fonts) {
                auto g = f.glyph_of.find(want);
                if (g == f.glyph_of.end()) continue;
                out.glyphs[static_cast<std::size_t>(byte)] = to_vga_glyph(f, g->second);
                found = true;
                break;
            }
            if (found) break;
        }
        if (!found) {
            out.glyphs[static_cast<std::size_t>(byte)] = hollow_box();
            out.missing.push_back(byte);
        }
    }
    return out;
}

}  // namespace lumo
