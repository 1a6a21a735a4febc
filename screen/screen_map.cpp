// The screen map lumo.asc: one text line per screen row, one key character per cell.
#include <algorithm>
#include <array>
#include <string>

#include "platform/fault.hpp"
#include "platform/file_lines.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

// Only the first 80 characters of a row are keys; what follows the first 1 KiB is skipped,
// and a map of more than 64 KiB (a sound one has 25 rows of 80) is not read, so a huge or
// damaged map costs no more memory or time than a sound one.
constexpr LineBounds map_bounds{static_cast<std::size_t>(screen_rows), 1024, 64 * 1024};

}  // namespace

// The map is replaced only by a file that could be read; rows the file lacks stay empty.
int read_screen_map(Machine& m, const std::string& file) {
    std::string name = file;
    std::replace(name.begin(), name.end(), '\\', '/');
    FileLines read = read_file_lines(name, map_bounds);
    if (read.outcome == FileLines::Outcome::too_big)
        raise_machine_fault("screen map " + file + " is not read: it has " +
                            std::to_string(read.size) + " bytes, more than the " +
                            byte_size_text(map_bounds.file_bytes) + " a screen map may have");
    if (read.outcome != FileLines::Outcome::read)
        raise_machine_fault("screen map " + file + " cannot be read");
    if (read.lines.empty()) raise_machine_fault("screen map " + file + " is empty");
    std::array<std::string, 26> rows{};
    std::move(read.lines.begin(), read.lines.end(), rows.begin() + 1);
    m.screen_map = rows;
    return static_cast<int>(read.lines.size());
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
