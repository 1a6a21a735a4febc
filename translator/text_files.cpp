#include "translator/text_files.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace lumo {

std::vector<std::string> split_text_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::optional<std::vector<std::string>> read_text_lines(const std::string& path) {
    std::error_code ec;
    // A folder opens as a stream on Linux but holds no lines: it is no file to read.
    if (path.empty() || std::filesystem::is_directory(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return split_text_lines(bytes);
}

void write_line(std::ostream& out, const std::string& line) {
    out << line << "\r\n";
}

}  // namespace lumo
