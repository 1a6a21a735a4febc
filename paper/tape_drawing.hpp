// The tape drawn as the machine's strip shows it: a roll of paper in the strip's light grey,
// the tape's 28 characters a line in black, a monospaced face found through fontconfig
// (DejaVu Sans Mono where fonts-dejavu-core is installed), the oldest line first and the
// newest last. One drawing for every surface of cairo:
//
//   PDF   A4 pages (the strip in the middle of each, lines flowing from page to page), the
//         text selectable and found by a PDF reader's search
//   PNG   one picture of the whole strip, two pixels to the point
//   SVG   the same picture in points
//
//        +----------------------------+
//        | V                          |   margin: paper around the text
//        |  84   S                    |   line_height apart, font_size high
//        |                      12  B♦|
//        +----------------------------+
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "paper/tape_format.hpp"

namespace lumo {

// Sizes in points (1/72 inch).
struct TapeGeometry {
    static constexpr double font_size = 11;
    static constexpr double line_height = 14;
    static constexpr double margin = 10;
    static constexpr double png_scale = 2;  // pixels to the point
    static constexpr double a4_width = 595.276, a4_height = 841.890;
    static constexpr double page_margin = 36;  // above and below the strip on a page
    // A picture holds at most the newest this many lines (a PNG is at most 32767 pixels high).
    static constexpr std::size_t picture_lines = 1000;
    static std::size_t lines_per_page();
};

// Where the drawing's bytes go as cairo makes them; false when they could not be written.
using ByteSink = std::function<bool(const unsigned char* bytes, std::size_t size)>;

// "" when the tape's face is there (a monospaced face holding ♦ ↑ ↓ ↨ ÷ √), else what is
// wrong, for a message. Found once.
std::string tape_face_problem();
// The width of one character of the face at the font size, in points.
double tape_character_width();
// The strip's width in points: the tape's characters and the margins.
double tape_strip_width();

// The tape as A4 pages, line by line as the print file is read (it may be long).
class TapePdf {
  public:
    explicit TapePdf(ByteSink sink);
    ~TapePdf();
    TapePdf(const TapePdf&) = delete;
    TapePdf& operator=(const TapePdf&) = delete;
    void add_line(const std::string& utf8);
    // Ends the last page; "" when the PDF was written whole, else why not.
    std::string finish();

  private:
    struct Drawing;
    std::unique_ptr<Drawing> d_;
};

// A PNG or SVG of the lines in one picture; "" when it was written whole, else why not.
std::string draw_tape_picture(TapeFormat format, const std::vector<std::string>& utf8_lines,
                              const ByteSink& sink);

}  // namespace lumo
