// The machine-state record: everything the emulated calculator is, in one plain struct that
// the program owns and passes by reference (each test builds its own).
//
//   registers   M A R B B/ C C/ D D/ E E/ F F/ (the register table, in this order) and R/
//   program     steps 1 to 120 (index 0 unused), each 0 to 3 code-page-437 characters
//   pointers    step pointer, character index, highest step, listing pointer, jump return
//   switches    the texts "ON"/"OFF", "ON"/"OFF", "LOCK"/"UNLOCK", as shown and saved
//
// Booleans derived from the switches before each key: unlocked, recording, second_half.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fault.hpp"

namespace lumo {

class Platform;

enum RegisterIndex {
    reg_m,
    reg_a,
    reg_r,
    reg_b,
    reg_b_split,
    reg_c,
    reg_c_split,
    reg_d,
    reg_d_split,
    reg_e,
    reg_e_split,
    reg_f,
    reg_f_split,
    register_count
};
inline constexpr std::array<const char*, register_count> register_names = {
    "M", "A", "R", "B", "B/", "C", "C/", "D", "D/", "E", "E/", "F", "F/"};

inline constexpr int step_count = 120;
inline constexpr int tape_width = 28;

struct DigitSlot {
    std::string digit;
    bool point = false;
};

// What the step trace keeps from line to line (core/trace.cpp): a run's lines gathered in a
// block of whole lines, each register's field as last built and the text it shows, and the
// opening of each step (number, arrow, step text) while program memory stays as it is.
struct TraceState {
    static constexpr std::size_t opening_length = 14, registers_length = 80;
    std::vector<char> block;
    std::size_t used = 0;  // bytes of whole lines in the block
    // A, M and R right-aligned in 25, 25 and 30 positions, and the texts they show (a text
    // longer than the room kept for it is never taken as shown: its field is always rebuilt).
    static constexpr std::size_t source_room = 32;
    std::array<char, registers_length> registers{};
    std::array<std::array<char, source_room>, 3> field_source{};
    std::array<std::size_t, 3> field_source_length{};
    std::array<bool, 3> field_built{};
    std::array<std::array<char, opening_length>, step_count + 1> openings{};
    std::array<bool, step_count + 1> opening_built{};
    bool openings_current = false;
};

// The faults the main loop's recovery caught since start-up: how many, and the first of them
// with their kinds and reasons. A bug is abandoned like a modelled fault; this tells them apart.
struct CaughtFault {
    FaultKind kind = FaultKind::exception;
    std::string reason;
};
struct FaultRecord {
    static constexpr std::size_t kept = 16;
    long long count = 0;
    std::vector<CaughtFault> first;  // at most `kept`
};

// How lumo.prn or lumodbg.prn is kept (core/print_files.cpp). Past its bound a file's oldest
// part moves aside to "<name>.1", so at most twice the bound is on the disk; a write that fails
// (a full disk, a file-size limit) leaves the file ending with a whole line, and the lines it
// could not take are counted, to be told at the end.
inline constexpr std::uint64_t default_tape_bound = 64ull << 20;    // bytes of lumo.prn
inline constexpr std::uint64_t default_trace_bound = 256ull << 20;  // bytes of lumodbg.prn
struct PrintFileRecord {
    std::uint64_t bound = 0;   // bytes, 0 for no bound
    std::uint64_t size = 0;    // bytes the open file holds
    bool failing = false;      // its last write failed (said once: a beep, the run stopped)
    long long lines_lost = 0;  // lines that could not be written, since start-up
    int first_error = 0;       // errno of the first write that failed
};

struct Machine {
    Platform* pf = nullptr;

    std::array<std::string, register_count> reg{"0", "0", "0", "0", "0", "0", "0",
                                                "0", "0", "0", "0", "0", "0"};
    std::string r_split = "0";  // R/, exchanged with D/ by RS and never shown

    std::array<std::string, step_count + 1> steps{};  // steps[1] .. steps[120]

    int step_pointer = 0;
    int character_index = 0;
    int highest_step = 0;
    bool long_program = false;
    bool running = false;
    int decimal_setting = 2;
    std::string capacity = "100000000000000000000";
    std::string record_switch = "OFF";
    std::string program_switch = "OFF";
    std::string keyboard_lock = "UNLOCK";
    bool unlocked = true, recording = false, second_half = false;

    std::string instruction_buffer;
    std::string entry_digits;
    std::string entry_sign;
    bool point_typed = false, new_number = true, first_point = false, continue_flag = false;

    std::string tape_line = std::string(tape_width, ' ');
    int listing_pointer = 0;
    int jump_return = 0;
    int error_code = 0;
    double run_timer = 0;

    std::array<std::string, 26> screen_map{};  // rows 1 to 25 of lumo.asc (index 0 unused)
    std::string layout_pattern = std::string(24, '#');
    std::array<DigitSlot, 12> digit_slots{};  // slots 1 to 11 (index 0 unused)

    bool mouse_presence_settled = false, mouse_present = false;
    // The last idle pass handled a key: the next one looks for input without waiting.
    bool idle_key_taken = false;
    // The image of the last save_screen, kept until restore_screen in case lumo.$$$ is lost.
    std::string saved_screen;

    std::FILE* print_file = nullptr;  // lumo.prn, appended
    std::FILE* trace_file = nullptr;  // lumodbg.prn, appended
    PrintFileRecord print_record{default_tape_bound}, trace_record{default_trace_bound};
    bool ended = false;      // shut down: the main loop returns
    int settings_errno = 0;  // why lumo.inf could not be written at shutdown, or 0
    // What start-up could not open of lumo.prn and lumodbg.prn, one line each, told at the end.
    std::vector<std::string> print_file_notes;

    TraceState trace;
    // Large stdio buffers of the two files, owned while a file is open (open_print_files and
    // close_print_files); a run writes its trace in big blocks, flushed when it stops.
    char* print_buffer = nullptr;
    char* trace_buffer = nullptr;
    // Reference points already found in this run (step, 0 not found, -1 not looked for),
    // trusted only while the run goes on and program memory is unchanged: every writer of
    // program memory calls program_memory_changed.
    std::array<int, 32> reference_steps{};
    bool reference_steps_valid = false;
    // The run timer and the dim ready light that a pass of a run shows, drawn only when the
    // screen is looked at: whether they are still to be drawn, and the timer's value then.
    bool run_fields_owed = false;
    double owed_timer = 0;
    FaultRecord faults;
};

// Register occupancy: false when a long program has taken D/, D, E/, E, F/ or F.
bool is_register_free(const Machine& m, const std::string& name);
// The same asked by the register's place in the table (every other register is free).
bool is_register_free(const Machine& m, RegisterIndex reg);
// Capacity = 10 to the power (22 - decimal setting).
void recompute_capacity(Machine& m);
// The text of step n; an argument_fault for n outside 1 to 120. Asked for every character a
// program runs, so the bounds are checked in place.
[[noreturn]] void raise_step_fault(int n);
inline std::string& step_at(Machine& m, int n) {
    if (n < 1 || n > step_count) raise_step_fault(n);
    return m.steps[static_cast<std::size_t>(n)];
}
// The three booleans from the switch texts.
// Done before every key, and so before every character a program enters: the texts are
// compared in place, their length first.
template <std::size_t n>
bool is_text(const std::string& text, const char (&wanted)[n]) {
    return text.size() == n - 1 && std::memcmp(text.data(), wanted, n - 1) == 0;
}
inline void derive_switches(Machine& m) {
    m.unlocked = is_text(m.keyboard_lock, "UNLOCK");
    m.recording = is_text(m.record_switch, "ON");
    m.second_half = is_text(m.program_switch, "ON");
}

// lumo.prn and lumodbg.prn in the current folder, opened for appending; false when either
// could not be opened (that file pointer stays null and the tape only shows on the screen).
// A symbolic link there is refused, never followed, and so is anything but a regular file.
// `notes`, when given, receives a line for each file that could not be opened.
bool open_print_files(Machine& m, std::vector<std::string>* notes = nullptr);
void close_print_files(Machine& m);
// The older parts the bounds moved aside, which "Cancella st." empties with the files.
inline constexpr const char* older_print_file = "lumo.prn.1";
inline constexpr const char* older_trace_file = "lumodbg.prn.1";
// An older part on its way out that a program ended before removing (killed in between).
void remove_print_file_leftovers();
// Program memory changed (a step written or cleared, a card read): reference points are
// looked for again.
void program_memory_changed(Machine& m);

}  // namespace lumo
