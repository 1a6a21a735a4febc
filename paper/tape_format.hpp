// Which tape lumotape writes and where: the format asked for, or the one the output's name
// ends with; standard output when no output is named (or "-").
//
//   lumotape                      text on standard output
//   lumotape -o tape.pdf          PDF, from the name
//   lumotape --format png -o t    PNG, whatever the name
//   lumotape --format svg         SVG on standard output
#pragma once

#include <optional>
#include <string>

namespace lumo {

enum class TapeFormat { text, pdf, png, svg };

// "pdf", "png", "svg" or "text"; nothing for any other name.
std::optional<TapeFormat> tape_format_named(const std::string& name);
// The format of a file name's extension (.pdf, .png, .svg, .txt or .text, in either case);
// nothing for any other.
std::optional<TapeFormat> tape_format_of_file(const std::string& path);

struct TapeDestination {
    TapeFormat format = TapeFormat::text;
    std::string output;  // "" for standard output
    std::string error;   // set: the command line does not say which format
};
// From --format (or "") and --output (or "").
TapeDestination tape_destination(const std::string& format, const std::string& output);

}  // namespace lumo
