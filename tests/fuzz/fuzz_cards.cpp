// Card reading: any bytes as schede/lumocard.000, read as a full or a half card into a
// machine with any highest step and marker. The machine afterwards must be what the reading
// rules make of those bytes, worked out again here the plain way.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cards/card_format.hpp"
#include "cards/cards.hpp"
#include "core/machine.hpp"
#include "fuzz_support.hpp"

namespace {

using lumo::Machine;

// The card's lines: LF ends a line, a CR before it is dropped, a last line without its end
// counts; 4 KiB of a line are kept (far more than a register's text), the rest skipped.
std::vector<std::string> card_lines(const std::string& bytes) {
    constexpr std::size_t kept = 4096;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, std::min(end - start, kept));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// What reading the card must give, from the reading rules.
Machine expected_reading(const Machine& before, const std::string& bytes, bool half) {
    Machine m = before;
    std::vector<std::string> lines = card_lines(bytes);
    std::size_t next = 0;
    const int first = half ? lumo::second_half_first_step : 1;
    int s = first;
    std::string marker;
    for (; s <= lumo::step_count; ++s) {
        if (next >= lines.size()) break;
        const std::string& line = lines[next++];
        if (!line.empty() && line[0] == '#') {
            marker = line;
            break;
        }
        lumo::set_step(m, s, line);
    }
    if (s > lumo::step_count && next < lines.size()) marker = lines[next++];
    m.highest_step = s - 1;
    for (int e = m.highest_step + 1; e <= lumo::step_count; ++e) lumo::set_step(m, e, "");
    m.long_program = !marker.empty() && marker.back() == '1';
    if (!half) {
        const char* names[] = {"D/", "D", "E/", "E", "F/", "F"};
        const lumo::RegisterIndex index[] = {lumo::reg_d_split, lumo::reg_d,
                                             lumo::reg_e_split, lumo::reg_e,
                                             lumo::reg_f_split, lumo::reg_f};
        std::string rest;
        bool pending = false;
        for (int r = 0; r < 6; ++r) {
            if (!lumo::is_register_free(m, names[r])) continue;
            if (!pending) {
                if (next >= lines.size()) break;
                rest = lines[next++];
            }
            std::size_t from = rest.find_first_not_of(' ');
            if (from == std::string::npos) from = rest.size();
            std::size_t comma = rest.find(',', from);
            m.reg[static_cast<std::size_t>(index[r])] =
                rest.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            pending = comma != std::string::npos;
            if (pending) rest = rest.substr(comma + 1);
        }
    }
    m.step_pointer = first;
    return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = [] {
        const auto& f = lumo::fuzz::work_folder("lumo_fuzz_cards");
        std::filesystem::create_directory(f / "schede");
        std::filesystem::current_path(f);
        return f;
    }();
    lumo::fuzz::ByteReader in(data, size);
    Machine m;
    std::uint8_t mode = in.byte();
    m.second_half = (mode & 1) != 0;
    m.program_switch = m.second_half ? "ON" : "OFF";
    m.long_program = (mode & 2) != 0;
    m.highest_step = in.range(0, lumo::step_count);
    m.step_pointer = 33;
    // Steps and registers that a reading must keep or replace, each telling where it was.
    for (int s = 1; s <= lumo::step_count; ++s)
        if (s <= m.highest_step) lumo::set_step(m, s, std::to_string(s % 1000));
    for (std::size_t r = 0; r < m.reg.size(); ++r) m.reg[r] = std::to_string(r + 1) + ".5";
    std::string bytes = in.rest();
    lumo::fuzz::write_bytes(folder / lumo::card_file_name(0), bytes);

    Machine expected = expected_reading(m, bytes, m.second_half);
    FUZZ_CHECK(lumo::read_card(m, 0));
    FUZZ_CHECK(m.highest_step >= 0 && m.highest_step <= lumo::step_count);
    FUZZ_CHECK(m.highest_step == expected.highest_step);
    FUZZ_CHECK(m.long_program == expected.long_program);
    FUZZ_CHECK(m.step_pointer == expected.step_pointer);
    FUZZ_CHECK(m.steps[0].empty());
    FUZZ_CHECK(m.steps == expected.steps);
    FUZZ_CHECK(m.reg == expected.reg);
    FUZZ_CHECK(m.r_split == "0");
    return 0;
}
