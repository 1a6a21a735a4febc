// lumo.inf: the decimal setting and the three switch texts, carried from one run to the next.
//
//    2 \r\n       the setting between blanks ("-" instead of the first blank when negative)
//   OFF\r\n       record switch text, as shown
//   OFF\r\n       program switch text
//   UNLOCK\r\n    keyboard lock text
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.hpp"
#include "screen/aux_screens.hpp"

namespace lumo {

namespace {

constexpr int lowest_setting = 0;
constexpr int highest_setting = 15;

// A line of lumo.inf is a number or a switch text of a few characters: 1 KiB of each line is
// kept and the rest skipped, so a damaged or huge file costs no more than that.
constexpr std::size_t settings_line_limit = 1024;

// A line as read, without the CR before its LF and cut to the limit.
std::string finished_line(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > settings_line_limit) line.resize(settings_line_limit);
    return line;
}

// Up to `wanted` lines; a line ends at LF, and a CR before it is dropped. Read a chunk at a
// time, so that skipping the rest of a long line is quick.
std::vector<std::string> first_lines(const std::string& file, std::size_t wanted) {
    std::vector<std::string> lines;
    std::FILE* f = open_for_reading(file);
    if (!f) return lines;
    std::string line, chunk(64 * 1024, '\0');
    bool open_line = false;
    std::size_t got = 0;
    while (lines.size() < wanted && (got = std::fread(chunk.data(), 1, chunk.size(), f)) > 0) {
        for (std::size_t i = 0; i < got && lines.size() < wanted;) {
            const char* from = chunk.data() + i;
            const auto* end = static_cast<const char*>(std::memchr(from, '\n', got - i));
            std::size_t span = end ? static_cast<std::size_t>(end - from) : got - i;
            // One byte more than the limit, so that a CR right after it is still seen.
            line.append(from, std::min(span, settings_line_limit + 1 - line.size()));
            open_line = true;
            i += span;
            if (!end) continue;
            lines.push_back(finished_line(line));
            line.clear();
            open_line = false;
            ++i;
        }
    }
    if (open_line && lines.size() < wanted) lines.push_back(finished_line(line));
    std::fclose(f);
    return lines;
}

std::string setting_text(int setting) {
    std::string digits = std::to_string(setting < 0 ? -static_cast<long>(setting) : setting);
    return (setting < 0 ? "-" : " ") + digits + " ";
}

}  // namespace

void read_settings(Machine& m, const std::string& file) {
    std::vector<std::string> lines = first_lines(file, 4);
    m.decimal_setting = 2;
    m.record_switch = "OFF";
    m.program_switch = "OFF";
    m.keyboard_lock = "UNLOCK";
    if (lines.size() > 0) {
        long setting = whole_number_of(lines[0]);
        if (setting < lowest_setting) setting = lowest_setting;
        if (setting > highest_setting) setting = highest_setting;
        m.decimal_setting = static_cast<int>(setting);
    }
    if (lines.size() > 1) m.record_switch = lines[1];
    if (lines.size() > 2) m.program_switch = lines[2];
    if (lines.size() > 3) m.keyboard_lock = lines[3];
}

bool save_settings(Machine& m, const std::string& file) {
    std::string bytes = setting_text(m.decimal_setting) + "\r\n" + m.record_switch + "\r\n" +
                        m.program_switch + "\r\n" + m.keyboard_lock + "\r\n";
    return replace_file(file, bytes);
}

}  // namespace lumo
