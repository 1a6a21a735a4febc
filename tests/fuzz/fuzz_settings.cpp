// lumo.inf and lumo.asc: any bytes as the settings file or the screen map. Reading never
// fails on them; the settings come back the same through a save and a second reading, and
// the map gives each cell the character of its file line.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/machine.hpp"
#include "fuzz_support.hpp"
#include "platform/fault.hpp"
#include "platform/platform.hpp"
#include "screen/aux_screens.hpp"
#include "screen/screen.hpp"

namespace {

using lumo::Machine;

// The first `wanted` lines: LF ends a line, a CR before it is dropped, a last line without
// its end counts (a CR at its very end dropped as well); 1 KiB of each line is kept.
std::vector<std::string> first_lines(const std::string& bytes, std::size_t wanted) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size() && lines.size() < wanted) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line.substr(0, 1024));
        start = end + 1;
    }
    return lines;
}

void check_settings(const std::filesystem::path& file, const std::string& bytes) {
    Machine m;
    lumo::read_settings(m, file.string());
    FUZZ_CHECK(m.decimal_setting >= 0 && m.decimal_setting <= 15);
    std::vector<std::string> lines = first_lines(bytes, 4);
    const char* defaults[] = {"OFF", "OFF", "UNLOCK"};
    const std::string* texts[] = {&m.record_switch, &m.program_switch, &m.keyboard_lock};
    for (std::size_t i = 0; i < 3; ++i)
        FUZZ_CHECK(*texts[i] == (lines.size() > i + 1 ? lines[i + 1] : defaults[i]));
    if (lines.empty()) FUZZ_CHECK(m.decimal_setting == 2);

    FUZZ_CHECK(lumo::save_settings(m, file.string()));
    Machine again;
    lumo::read_settings(again, file.string());
    FUZZ_CHECK(again.decimal_setting == m.decimal_setting);
    FUZZ_CHECK(again.record_switch == m.record_switch);
    FUZZ_CHECK(again.program_switch == m.program_switch);
    FUZZ_CHECK(again.keyboard_lock == m.keyboard_lock);
}

void check_screen_map(const std::filesystem::path& file, const std::string& bytes) {
    Machine m;
    m.screen_map[3] = "kept";
    std::vector<std::string> lines = first_lines(bytes, lumo::screen_rows);
    int rows = 0;
    try {
        rows = lumo::read_screen_map(m, file.string());
    } catch (const lumo::machine_fault&) {
        // Only a file without a line is refused, and the map then stays as it was.
        FUZZ_CHECK(lines.empty());
        FUZZ_CHECK(m.screen_map[3] == "kept");
        return;
    }
    FUZZ_CHECK(rows == static_cast<int>(lines.size()));
    for (int row = 0; row <= lumo::screen_rows + 1; ++row) {
        for (int col = -1; col <= lumo::screen_cols + 2; ++col) {
            std::string key = lumo::key_at(m, row, col);
            bool inside =
                row >= 1 && row <= lumo::screen_rows && col >= 1 && col <= lumo::screen_cols;
            const std::string* line =
                inside && row <= rows ? &lines[static_cast<std::size_t>(row - 1)] : nullptr;
            bool has_key = line && static_cast<std::size_t>(col) <= line->size();
            FUZZ_CHECK(key == (has_key ? line->substr(static_cast<std::size_t>(col - 1), 1) : ""));
        }
    }
}

// The number of the settings line: within the saturation bound, and for a plain whole
// number of a few digits exactly that number.
void check_whole_number(const std::string& text) {
    long n = lumo::whole_number_of(text);
    FUZZ_CHECK(n >= -999999999L && n <= 999999999L);
    bool plain = !text.empty() && text.size() <= 9 &&
                 text.find_first_not_of("0123456789") == std::string::npos;
    if (plain) FUZZ_CHECK(n == std::stol(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = lumo::fuzz::work_folder("lumo_fuzz_settings");
    lumo::fuzz::ByteReader in(data, size);
    int which = in.byte() % 3;
    std::string bytes = in.rest();
    if (which == 0) {
        std::filesystem::path file = folder / "lumo.inf";
        lumo::fuzz::write_bytes(file, bytes);
        check_settings(file, bytes);
    } else if (which == 1) {
        std::filesystem::path file = folder / "lumo.asc";
        lumo::fuzz::write_bytes(file, bytes);
        check_screen_map(file, bytes);
    } else {
        check_whole_number(bytes);
    }
    return 0;
}
