// The state file lumo.sta: the machine as a session left it, for the next start to take back.
// Plain text a person can read, one item a line, code page 437, lines ended by CR LF (a line
// feed alone is read too). Written and read whole here, with no file I/O of its own (the
// start and the end of a session: core/machine_keeping.hpp).
//
//   lumo state 1                    heading and version
//   register M | 12|                the thirteen registers of the table and R/, as held
//   step 1 |AV|                     the steps that are not empty, 1 to 120
//   step pointer 3                  whole numbers
//   long program 0                  booleans: -1 true, 0 false
//   record switch |OFF|             texts between two bars, blanks kept
//   run timer 0.58                  seconds, the shortest decimal that reads back exactly
//   timer shown |Timer     0.000 |  the timer's 21 cells as the screen shows them
//   constant slot 1 0 |5|           the program constant's digit slots 1 to 11: point, digit
//   tape 14 74 | 12   ...|          the 14 tape rows as shown: attribute (2 hex digits for
//                                   the whole row, or 56 for each cell) and 28 characters
//   end                             the last line: a file cut short has none
//
// Inside the bars "\\" is a backslash, "\r" and "\n" the bytes 13 and 10; every other byte
// stands as itself. Every item but the steps must be there, each once; anything else (an
// unknown or repeated item, a value out of its range, a text of more than 65536 bytes) refuses
// the whole file, naming its line, and nothing of it reaches the machine.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/machine.hpp"

namespace lumo {

// Everything a running session has that the state file holds: the machine record's own
// fields, and of the screen the tape rows, the timer as shown and the error light (caches
// are not kept).
struct SavedMachine {
    std::array<std::string, register_count> reg{};
    std::string r_split;
    std::array<std::string, step_count + 1> steps{};  // steps[1] .. steps[120]
    int step_pointer = 0, character_index = 0, highest_step = 0;
    bool long_program = false;
    int decimal_setting = 2;
    std::string record_switch, program_switch, keyboard_lock;
    std::string instruction_buffer, entry_digits, entry_sign;
    bool point_typed = false, new_number = true, first_point = false, continue_flag = false;
    std::string tape_line;
    int listing_pointer = 0, jump_return = 0, error_code = 0;
    bool error_light = false;
    double run_timer = 0;
    std::string timer_shown;  // the timer's cells as shown (drawn by runs, not by each key)
    std::array<DigitSlot, 12> digit_slots{};  // slots 1 to 11
    struct TapeRow {
        std::string text;  // tape_width characters
        std::array<std::uint8_t, tape_width> attributes{};
    };
    std::array<TapeRow, 14> tape{};  // rows 1 to 14 at [0] to [13]
};

inline constexpr std::string_view state_file_heading = "lumo state 1";
inline constexpr std::size_t state_text_limit = 65536;  // bytes of one text, as held
inline constexpr std::size_t state_file_limit = 32u << 20;

// The machine as it stands, its tape rows, timer and error light read from m.pf's screen
// memory.
// A text longer than state_text_limit (only thousands of "/" in a row make one) keeps its
// first state_text_limit bytes.
SavedMachine saved_machine_of(const Machine& m);
std::string state_file_text(const SavedMachine& s);

struct StateFileProblem {
    int line = 0;     // from 1
    std::string why;  // printable ASCII only, whatever the file holds
};
// The saved machine, or nothing (and the problem) when the text is not a whole, sound state
// file of this version.
std::optional<SavedMachine> read_state_file_text(std::string_view text, StateFileProblem& problem);

// Puts the saved machine into the record and onto the screen: tape rows, status line, timer
// and error light drawn again as they were shown, capacity recomputed, a run stopped, and what the
// machine keeps about program memory forgotten, to be built again.
void restore_machine(Machine& m, const SavedMachine& s);

}  // namespace lumo
