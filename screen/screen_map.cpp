// The screen map lumo.asc: one text line per screen row, one key character per cell.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "platform/fault.hpp"
#include "platform/files.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

// Only the first 80 characters of a row are keys; what follows the first 1 KiB is skipped, so
// a huge or damaged map costs no more memory than a sound one.
constexpr std::size_t max_row_bytes = 1024;

// The next line without its end (CR LF or LF alone); false at the end of the file.
bool read_line(std::FILE* f, std::string& line) {
    line.clear();
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\n')
        if (line.size() < max_row_bytes) line.push_back(static_cast<char>(c));
    if (c == '\n' && !line.empty() && line.back() == '\r') line.pop_back();
    return c == '\n' || !line.empty();
}

}  // namespace

// The map is replaced only by a file that could be read; rows the file lacks stay empty.
int read_screen_map(Machine& m, const std::string& file) {
    std::string name = file;
    std::replace(name.begin(), name.end(), '\\', '/');
    std::FILE* f = open_for_reading(name);
    if (!f) raise_machine_fault("screen map " + file + " cannot be read");
    std::array<std::string, 26> rows{};
    int count = 0;
    while (count < screen_rows && read_line(f, rows[static_cast<std::size_t>(count + 1)])) ++count;
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) raise_machine_fault("screen map " + file + " cannot be read");
    if (count == 0) raise_machine_fault("screen map " + file + " is empty");
    m.screen_map = rows;
    return count;
}

// A map row longer than the screen has no keys past its 80th character, even where the
// driver's right edge rounds to column 81.
std::string key_at(const Machine& m, int row, int col) {
    if (row < 1 || row > screen_rows || col < 1 || col > screen_cols) return "";
    const std::string& line = m.screen_map[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(col) > line.size()) return "";
    return line.substr(static_cast<std::size_t>(col - 1), 1);
}

}  // namespace lumo
