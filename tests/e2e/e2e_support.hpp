// What the machine's stories share: starting lumosim and waiting for its first screen, and
// reading the fields of the main screen (tape, switches, lights, timer).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.hpp"

namespace lumo::e2e {

inline constexpr std::uint8_t black_on_grey = 0x70, red_on_grey = 0x74;
inline constexpr std::uint8_t ready_bright = 0x0A, ready_dim = 0x02;
inline constexpr std::uint8_t error_bright = 0x0C, error_dim = 0x04;

#define LUMO_E2E_REQUIRE_TMUX()                                                      \
    do {                                                                             \
        if (!::lumo::e2e::Session::tmux_available()) GTEST_SKIP() << "no tmux here"; \
    } while (0)

bool timer_shown(const ScreenCells& s);
// Starts lumosim and waits until the machine with its timer is on the screen.
ScreenCells wait_for_machine(Session& s);

// The 28 characters of a tape row, and whether the row is in that ink (the mouse cursor's
// cell, if it stands on the row, is not looked at).
std::string tape_text(const ScreenCells& s, int row);
bool tape_ink_is(const ScreenCells& s, int row, std::uint8_t attr, CellPos mouse);
// A text placed from the left of the 28-character tape line.
std::string tape_line(const std::string& cp437);
// A condition: the last tape row (14) shows the text as a tape line.
Session::Condition tape_row_14_is(const std::string& cp437);

bool attrs_are(const ScreenCells& s, int row, int col, int count, std::uint8_t attr);
bool ready_light_is(const ScreenCells& s, std::uint8_t attr);
bool error_light_is(const ScreenCells& s, std::uint8_t attr);

// What a lumokeys script leaves in lumo.prn, run in a fresh machine folder: the tape that a
// session of lumosim keyed the same way must leave.
std::string lumokeys_print_file(const std::string& script);

// Keys whose glyphs are not ASCII, as the screen map holds them.
inline constexpr char key_diamond = '\x04', key_divide = '\xF6', key_root = '\xFB';
inline constexpr char key_up = '\x18', key_down = '\x19', key_exchange = '\x17';

}  // namespace lumo::e2e
