// The print file as a person reads it. lumo.prn holds the tape's black lines as the machine
// printed them: code page 437, each line 28 characters ended by CR LF, the print symbol as
// byte 4 and the arrows as 23 to 25. Here it becomes UTF-8 text (♦ ↑ ↓ ↨ ÷ √ as those
// characters, LF line ends, every blank kept), or the lines the pictures draw.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace lumo {

// The tape's width in characters, as the machine's strip shows it.
inline constexpr std::size_t tape_columns = 28;

// Print-file bytes to UTF-8 as they stream in: a CR right before an LF is dropped (also when
// a chunk ends between them), every byte but the line ends and tabs becomes its glyph.
class TapeTextConverter {
  public:
    // The UTF-8 of `bytes`, appended to `out`.
    void convert(std::string_view bytes, std::string& out);
    // What is still held back (a CR at the very end of the file), appended to `out`.
    void finish(std::string& out);

  private:
    bool held_cr_ = false;
};

// The lines of a print file one at a time, for the pictures: a CR before the LF dropped, a
// last line without its LF kept, each line cut to the tape's width (a longer line's rest, as
// of a file that is no print file, is skipped unread into memory).
class TapeLineReader {
  public:
    explicit TapeLineReader(std::FILE* f) : f_(f) {}
    // The next line's code-page-437 bytes; false at the end of the file.
    bool next(std::string& line);
    bool failed() const { return std::ferror(f_) != 0; }

  private:
    std::FILE* f_;
};

// One line as the tape shows it: at most the tape's width, each byte its glyph in UTF-8.
std::string tape_line_utf8(std::string_view cp437_line);

}  // namespace lumo
