// Whole text files as lines, the way the translator reads and writes them.
//
// Reading accepts either line end (CR LF or LF); a last line without its line end still counts.
// Writing always ends each line with CR LF.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/file_lines.hpp"

namespace lumo {

// How much of a text file is read, so that a huge or binary file costs bounded memory and
// time: lines of up to 1 KiB (the rest of a longer line is skipped; QuickBASIC's own lines
// stop at 255 characters, and a step has three) and up to 8192 of them (twenty times the
// longest listing, thirty times the longest table; lines past them are not read), from a file
// of at most 16 MiB (a larger one is not read at all). At most 8 MiB is held.
inline constexpr std::size_t max_text_line_bytes = 1024;
inline constexpr std::size_t max_text_lines = 8192;
inline constexpr std::uint64_t max_text_file_bytes = 16 * 1024 * 1024;

// The lines of the file within the bounds above, or nothing when it cannot be opened for
// reading; `cut`, when given, says whether anything was left out (a longer line, more lines,
// a read error part-way, a file too large to be read, which gives no line).
std::optional<std::vector<std::string>> read_text_lines(const std::string& path,
                                                        bool* cut = nullptr);

void write_line(std::ostream& out, const std::string& line);

}  // namespace lumo
