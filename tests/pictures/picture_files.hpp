// Reading the built pictures and screen map of the machine folder, for the tests that hold
// them together.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lumo_test {

constexpr int screen_rows = 25;
constexpr int screen_columns = 80;
constexpr std::size_t picture_header_size = 7;
constexpr std::size_t picture_size = picture_header_size + 4000;

inline std::string machine_path(const std::string& relative) {
    return std::string(LUMO_MACHINE_DIR) + "/" + relative;
}

inline std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One whole-screen picture; rows and columns count from 1 as on the screen.
struct Picture {
    std::string bytes;

    explicit Picture(const std::string& relative) : bytes(read_bytes(machine_path(relative))) {}
    bool complete() const { return bytes.size() == picture_size; }
    std::uint8_t ch(int row, int column) const { return byte_at(row, column, 0); }
    std::uint8_t attr(int row, int column) const { return byte_at(row, column, 1); }
    // The characters of columns first to last of one row.
    std::string text(int row, int first, int last) const {
        std::string out;
        for (int c = first; c <= last; ++c) out += static_cast<char>(ch(row, c));
        return out;
    }

  private:
    std::uint8_t byte_at(int row, int column, int which) const {
        std::size_t at =
            picture_header_size +
            static_cast<std::size_t>(((row - 1) * screen_columns + column - 1) * 2 + which);
        return at < bytes.size() ? static_cast<std::uint8_t>(bytes[at]) : 0;
    }
};

// lumo.asc split into its lines (without their CR LF).
struct ScreenMap {
    std::vector<std::string> lines;
    bool every_line_crlf = true;

    explicit ScreenMap(const std::string& relative) {
        std::string all = read_bytes(machine_path(relative));
        std::size_t start = 0;
        while (start < all.size()) {
            std::size_t end = all.find('\n', start);
            if (end == std::string::npos) {
                lines.push_back(all.substr(start));
                every_line_crlf = false;
                break;
            }
            std::string line = all.substr(start, end - start);
            if (line.empty() || line.back() != '\r')
                every_line_crlf = false;
            else
                line.pop_back();
            lines.push_back(line);
            start = end + 1;
        }
    }
    // The key character of a cell, a blank where the line is short.
    char key(int row, int column) const {
        if (row < 1 || row > static_cast<int>(lines.size())) return ' ';
        const std::string& line = lines[row - 1];
        return column >= 1 && column <= static_cast<int>(line.size()) ? line[column - 1] : ' ';
    }
};

}  // namespace lumo_test
