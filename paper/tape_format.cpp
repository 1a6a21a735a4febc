/*
 * Settles a tape's format and destination from two command-line strings: a given format decides
 * alone, otherwise the output name's extension does, and a failure comes back as text in the
 * result's error field.
 */
#include "paper/tape_format.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace lumo {

std::optional<TapeFormat> tape_format_named(const std::string& name) {
    if (name == "pdf") return TapeFormat::pdf;
    if (name == "png") return TapeFormat::png;
    if (name == "svg") return TapeFormat::svg;
    if (name == "text") return TapeFormat::text;
    return std::nullopt;
}

std::optional<TapeFormat> tape_format_of_file(const std::string& path) {
    // The dot stays in the extension, and a name that is nothing but a dot file has none:
    // "tape.PDF" gives ".PDF", but ".pdf" gives "".
    std::string ext = std::filesystem::path(path).extension().string();
    // tolower takes only unsigned char values or EOF, so a negative char must be converted first.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".txt") return TapeFormat::text;
    if (ext.empty()) return std::nullopt;
    return tape_format_named(ext.substr(1));
}

TapeDestination tape_destination(const std::string& format, const std::string& output) {
    TapeDestination d;
    // From here on "" alone stands for standard output.
    d.output = output == "-" ? "" : output;
    if (!format.empty()) {
        if (auto f = tape_format_named(format)) {
            d.format = *f;
        } else {
            d.error = "--format takes pdf, png, svg or text, not \"" + format + "\"";
        }
        return d;
    }
    if (d.output.empty()) return d;  // text on standard output
    if (auto f = tape_format_of_file(d.output)) {
        d.format = *f;
    } else {
        d.error = "the name " + d.output +
                  " does not say which format (.pdf, .png, .svg, .txt): give --format";
    }
    return d;
}

}  // namespace lumo
