/*
 * Reads text files within fixed bounds and writes lines ended for DOS.
 */
#include "translator/text_files.hpp"

#include "platform/file_lines.hpp"

namespace lumo {

std::optional<std::vector<std::string>> read_text_lines(const std::string& path, bool* cut) {
    FileLines file =
        read_file_lines(path, {max_text_lines, max_text_line_bytes, max_text_file_bytes});
    // This return leaves cut unset, so a caller must test the result before reading it.
    if (file.outcome == FileLines::Outcome::not_opened) return std::nullopt;
    if (cut) *cut = file.cut;
    return std::move(file.lines);
}

void write_line(std::ostream& out, const std::string& line) {
    out << line << "\r\n";
}

}  // namespace lumo
