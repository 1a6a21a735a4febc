// Code page 437 and the glyphs a person sees for its bytes.
//
// Texts inside the programs are code-page-437 bytes; they become UTF-8 only where a person
// reads them (the terminal, the headless state dump) and UTF-8 sources (pictures, scripts)
// become bytes through the same table. Bytes 1 to 31 and 127 are shown as their glyphs
// (4 is the diamond, 23 to 25 the arrows); byte 0 shows as a blank and 255 as a no-break space.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumo {

// The glyph of one byte as UTF-8.
std::string_view cp437_glyph(std::uint8_t byte);
// The Unicode code point of one byte's glyph.
char32_t cp437_code_point(std::uint8_t byte);

std::string cp437_to_utf8(std::string_view cp437);

// The byte whose glyph is this code point. Printable ASCII maps to itself; byte 0 is never
// returned. Code points outside the table give nothing.
std::optional<std::uint8_t> cp437_from_code_point(char32_t cp);

// UTF-8 text to code-page-437 bytes; throws std::invalid_argument naming the first character
// that has no byte (or malformed UTF-8).
std::string utf8_to_cp437(std::string_view utf8);

// Decodes one UTF-8 character at pos, advancing pos; nothing on malformed input.
std::optional<char32_t> decode_utf8(std::string_view text, std::size_t& pos);
void append_utf8(std::string& out, char32_t cp);

// Text in code page 437 as UTF-8 for a person: line ends, tabs and NUL bytes stay what they
// are, every other byte becomes its glyph.
std::string cp437_text_to_utf8(std::string_view cp437);
// The way back: line ends, tabs and NUL bytes stay, a character with no byte in code page
// 437 becomes "?", and a byte that is no part of a UTF-8 character is kept as it is.
std::string utf8_text_to_cp437(std::string_view utf8);

}  // namespace lumo
