// lumo.inf: the decimal setting and the three switch texts, carried from one run to the next.
//
//    2 \r\n       the setting between blanks ("-" instead of the first blank when negative)
//   OFF\r\n       record switch text, as shown
//   OFF\r\n       program switch text
//   UNLOCK\r\n    keyboard lock text
#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_lines.hpp"
#include "platform/files.hpp"
#include "screen/aux_screens.hpp"

namespace lumo {

namespace {

// A line of lumo.inf is a number or a switch text of a few characters: 1 KiB of each line is
// kept and the rest skipped, and a file of more than 64 KiB (a sound one has some twenty
// bytes) is not read at all, so a damaged or huge file costs no more than that.
constexpr LineBounds settings_bounds{4, 1024, 64 * 1024};

std::string setting_text(int setting) {
    std::string digits = std::to_string(setting < 0 ? -static_cast<long>(setting) : setting);
    return (setting < 0 ? "-" : " ") + digits + " ";
}

}  // namespace

void read_settings(Machine& m, const std::string& file) {
    FileLines read = read_file_lines(file, settings_bounds);
    if (read.outcome == FileLines::Outcome::too_big)
        m.print_file_notes.push_back(file + " was not read: it has " + std::to_string(read.size) +
                                     " bytes, more than the " +
                                     byte_size_text(settings_bounds.file_bytes) +
                                     " a settings file may have; the settings started as 2, OFF, "
                                     "OFF, UNLOCK");
    const std::vector<std::string>& lines = read.lines;
    m.decimal_setting = 2;
    m.record_switch = "OFF";
    m.program_switch = "OFF";
    m.keyboard_lock = "UNLOCK";
    if (lines.size() > 0) {
        long setting = whole_number_of(lines[0]);
        setting = std::clamp<long>(setting, lowest_decimal_setting, highest_decimal_setting);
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
