// Each core test: a machine started up on the headless platform in a fresh temporary folder
// holding a blank picture and a small screen map, and helpers that key in UTF-8 sequences
// (÷ √ ♦ ↨ ↑ ↓ £ ⌡ written as their glyphs) through the real dispatcher.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/core.hpp"
#include "platform/cp437.hpp"
#include "platform/headless.hpp"
#include "screen/screen.hpp"
#include "tests/support/test_support.hpp"

namespace lumo::testing {

namespace fs = std::filesystem;

// Row 21 of the fixture map carries these keys from column 1 on; row 22 the commands.
inline const std::string fixture_keys_row =
    "0123456789.NbABCDEFRSVWYZ/*L+-x\xF6\xFB\x04\x17\x18\x19";
inline const std::string fixture_commands_row = "rpkdut\xF5";

// A blank picture (light grey on black) and a map with keys on rows 21 and 22.
inline void write_machine_fixture(const fs::path& dir) {
    fs::create_directories(dir / "schermi");
    fs::create_directories(dir / "schede");
    std::string picture = {'\xFD', 0, '\xB8', 0, 0, '\xA0', '\x0F'};
    for (int i = 0; i < 2000; ++i) picture += std::string{' ', '\x07'};
    put_file(dir / "schermi" / "lumo.bld", picture);
    std::string map;
    for (int row = 1; row <= 25; ++row)
        map += (row == 21 ? fixture_keys_row : row == 22 ? fixture_commands_row : "") + "\r\n";
    put_file(dir / "lumo.asc", map);
}

// A tape line as printed: the text from the left of 28 positions.
inline std::string tape(const std::string& utf8) {
    std::string t = utf8_to_cp437(utf8);
    t.resize(28, ' ');
    return t;
}

// A caught fault as the state dump writes it: "argument: backspace on an empty entry".
inline std::string fault_text(const CaughtFault& f) {
    return std::string(fault_kind_name(f.kind)) + ": " + f.reason;
}

// Fails the test for every fault the recovery caught (of the first ones the machine keeps)
// that is not one of `expected`, each a part of the fault's text: a bug abandoned by the
// recovery looks to the machine like a modelled fault, and only this tells the test.
inline void check_faults(const Machine& m, const std::vector<std::string>& expected) {
    for (const CaughtFault& f : m.faults.first) {
        std::string text = fault_text(f);
        bool foreseen = std::any_of(expected.begin(), expected.end(), [&](const std::string& e) {
            return text.find(e) != std::string::npos;
        });
        EXPECT_TRUE(foreseen) << "a fault the test did not expect: " << text;
    }
}

class CoreTest : public ::testing::Test {
  protected:
    HeadlessPlatform pf;
    Machine m;
    WorkFolder work;
    fs::path dir;
    long long step_limit = 100000;

    void SetUp() override {
        work.enter("lumo_core");
        dir = work.path();
        write_machine_fixture(dir);
        prepare();
        start_up(m, pf);
    }
    void TearDown() override {
        check_faults(m, expected_faults);
        release_machine(m);
        work.leave();
    }
    // The faults this test makes happen on purpose (see check_faults).
    std::vector<std::string> expected_faults;
    void expect_fault(const std::string& text) { expected_faults.push_back(text); }
    // Files to lay down before start-up (lumo.inf, say).
    virtual void prepare() {}

    // Keys each dispatched as a click would be, a run started by one going to its end.
    void press(const std::string& utf8) {
        for (char c : utf8_to_cp437(utf8)) press_key(std::string(1, c));
    }
    void press_key(const std::string& key) {
        dispatch_key_recovering(m, key);
        run();
    }
    void run() {
        long long entered = 0;
        while (m.running && !m.ended) {
            if (m.character_index == 1 && entered++ >= step_limit) {
                m.running = false;
                break;
            }
            main_loop_pass(m);
        }
        // Screen memory is read by the tests: the fields a run owes are drawn first.
        draw_owed_run_fields(m);
    }
    // The decimal setting changed as the setting keys change it: the capacity recomputed and
    // the status line, with the layout pattern, shown again.
    void set_setting(int d) {
        m.decimal_setting = d;
        recompute_capacity(m);
        show_status_line(m);
    }
    // Program steps from step 1, as UTF-8; highest step set to the last.
    void program(const std::vector<std::string>& steps) {
        for (std::size_t i = 0; i < steps.size(); ++i)
            set_step(m, static_cast<int>(i) + 1, utf8_to_cp437(steps[i]));
        m.highest_step = static_cast<int>(steps.size());
    }

    std::string reg(RegisterIndex r) const { return cp437_to_utf8(m.reg[r]); }
    std::string step(int n) const { return cp437_to_utf8(m.steps[static_cast<std::size_t>(n)]); }
    // Row 1 to 14 of the tape area as shown (code page 437).
    std::string tape_row(int row) const {
        std::string s;
        for (int col = 7; col <= 34; ++col) s += static_cast<char>(pf.char_at(row, col));
        return s;
    }
    // The last n rows of the tape area, top first.
    std::vector<std::string> last_tape_rows(int n) const {
        std::vector<std::string> rows;
        for (int row = 15 - n; row <= 14; ++row) rows.push_back(tape_row(row));
        return rows;
    }
    std::string print_file() {
        if (m.print_file) std::fflush(m.print_file);
        return file_bytes(dir / "lumo.prn");
    }
    std::string trace_file() {
        flush_print_files(m);  // the trace lines a run has gathered, too
        return file_bytes(dir / "lumodbg.prn");
    }
    bool error_light() const { return pf.attr_at(14, 67) == 12; }
};

}  // namespace lumo::testing
