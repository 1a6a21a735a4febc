// Whole text files as lines, the way the translator reads and writes them.
//
// Reading accepts either line end (CR LF or LF); a last line without its line end still counts.
// Writing always ends each line with CR LF.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lumo {

// Every line of the file, or nothing when it cannot be opened for reading.
std::optional<std::vector<std::string>> read_text_lines(const std::string& path);

// Splits a file's bytes into lines (the part of read_text_lines that needs no file).
std::vector<std::string> split_text_lines(const std::string& bytes);

void write_line(std::ostream& out, const std::string& line);

}  // namespace lumo
