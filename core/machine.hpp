// The machine-state record: everything the emulated calculator is, in one plain struct that
// the program owns and passes by reference (each test builds its own).
//
//   registers   M A R B B/ C C/ D D/ E E/ F F/ (the register table, in this order) and R/
//   program     steps 1 to 120 (index 0 unused), each 0 to 3 code-page-437 characters
//   pointers    step pointer, character index, highest step, listing pointer, jump return
//   switches    the texts "ON"/"OFF", "ON"/"OFF", "LOCK"/"UNLOCK", as shown and saved
//
// Booleans derived from the switches before each key: unlocked, recording, second_half.
//
// What a run keeps only to go fast (each register's trace field, each step's trace opening,
// the reference points found, the fields owed to the screen) is no part of the machine: it is
// kept beside the record (core/run.hpp). Program memory has one writer, set_step, and a
// generation that tells those caches when the steps they were made from have changed.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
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

// The second half of program memory, what the program switch ON works on: half cards hold
// steps 72 to 120, and recording starts after step 72.
inline constexpr int second_half_first_step = 72;
// The decimal setting's range: the setting keys stop at its ends, and lumo.inf is brought to
// the nearer one.
inline constexpr int lowest_decimal_setting = 0;
inline constexpr int highest_decimal_setting = 15;

// The lines a trace run gathers before they go to lumodbg.prn in one write (core/trace.cpp):
// a block of whole lines and how many bytes of it are used.
struct TraceBlock {
    std::vector<char> block;
    std::size_t used = 0;  // bytes of whole lines in the block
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

struct Machine;

// Program memory: steps 1 to 120 (index 0 unused and always empty), each 0 to 3
// code-page-437 characters. Read by index like an array; written only by set_step, which
// counts every write in the generation, so that what a run keeps about the steps
// (core/run.hpp) sees when it no longer holds.
class ProgramMemory {
  public:
    using Steps = std::array<std::string, step_count + 1>;
    using value_type = std::string;
    using const_iterator = Steps::const_iterator;
    using iterator = const_iterator;

    ProgramMemory() = default;
    ProgramMemory(const ProgramMemory&) = default;
    // Only set_step writes: a whole memory put over another would keep the generation of the
    // one it came from, and what was kept about the old steps would seem to hold.
    ProgramMemory& operator=(const ProgramMemory&) = delete;

    const std::string& operator[](std::size_t n) const { return steps_[n]; }
    const_iterator begin() const { return steps_.begin(); }
    const_iterator end() const { return steps_.end(); }
    static constexpr std::size_t size() { return step_count + 1; }
    // 1 for an untouched memory, one more at every write; 0 is never a generation.
    std::uint64_t generation() const { return generation_; }
    bool operator==(const ProgramMemory& other) const { return steps_ == other.steps_; }

  private:
    friend void set_step(Machine& m, int n, std::string_view text);
    Steps steps_{};
    std::uint64_t generation_ = 1;
};

struct Run;
// The run beside a machine (core/run.hpp): made with it, never copied with it. A copy of the
// machine is the machine alone and starts with an empty run of its own.
class RunBeside {
  public:
    RunBeside();
    RunBeside(const RunBeside&);
    RunBeside& operator=(const RunBeside&);  // keeps its own run
    ~RunBeside();
    Run* operator->() const { return run_; }
    Run& operator*() const { return *run_; }

  private:
    Run* run_;
};

// The layout the number layout gives a number (core/tape.cpp): 24 positions, with d decimals
// 23 - d integer positions, a point and d decimals ("#####################.##" at two), and
// with none 24 integer positions and no point. show_status_line builds it from the setting.
struct LayoutPattern {
    int integer_positions = 21;
    int decimals = 2;
};
LayoutPattern layout_pattern_for(int decimal_setting);

// The machine as it is, then what the program keeps around it: the platform, the print files,
// how it ended. What a run keeps to go fast is beside it, in `run`.
struct Machine {
    std::array<std::string, register_count> reg{"0", "0", "0", "0", "0", "0", "0",
                                                "0", "0", "0", "0", "0", "0"};
    std::string r_split = "0";  // R/, exchanged with D/ by RS and never shown

    ProgramMemory steps;  // steps[1] .. steps[120], written by set_step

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
    LayoutPattern layout_pattern;
    std::array<DigitSlot, 12> digit_slots{};  // slots 1 to 11 (index 0 unused)
    bool mouse_presence_settled = false, mouse_present = false;

    // --- around the machine ---
    Platform* pf = nullptr;
    // The last idle pass handled a key: the next one looks for input without waiting.
    bool idle_key_taken = false;
    // The image of the last save_screen, kept until restore_screen in case lumo.$$$ is lost.
    std::string saved_screen;

    std::FILE* print_file = nullptr;  // lumo.prn, appended
    std::FILE* trace_file = nullptr;  // lumodbg.prn, appended
    PrintFileRecord print_record{default_tape_bound}, trace_record{default_trace_bound};
    // Large stdio buffers of the two files, owned while a file is open (open_print_files and
    // close_print_files); a run writes its trace in big blocks, flushed when it stops.
    char* print_buffer = nullptr;
    char* trace_buffer = nullptr;
    TraceBlock trace;
    bool ended = false;      // shut down: the main loop returns
    int settings_errno = 0;  // why lumo.inf could not be written at shutdown, or 0
    // What start-up could not open or read (lumo.prn, lumodbg.prn, lumo.inf), one line each,
    // told at the end.
    std::vector<std::string> print_file_notes;
    // Each card the dialog could not write or read, with why, told at the end (the first 16).
    std::vector<std::string> card_notes;
    FaultRecord faults;

    RunBeside run;
};

// Register occupancy: false when a long program has taken D/, D, E/, E, F/ or F.
bool is_register_free(const Machine& m, const std::string& name);
// The same asked by the register's place in the table (every other register is free).
bool is_register_free(const Machine& m, RegisterIndex reg);
// The same for a highest step and long-program marker not (yet) the machine's.
bool is_register_free(int highest_step, bool long_program, RegisterIndex reg);
// The highest step above which a register is occupied (the largest int for those never
// occupied). RS and "R*" ask D's alone, without the long-program marker.
int occupancy_threshold(RegisterIndex reg);
// Capacity = 10 to the power (22 - decimal setting).
void recompute_capacity(Machine& m);
// The text of step n; an argument_fault for n outside 1 to 120. Asked for every character a
// program runs, so the bounds are checked in place.
[[noreturn]] void raise_step_fault(int n);
inline const std::string& step_at(const Machine& m, int n) {
    if (n < 1 || n > step_count) raise_step_fault(n);
    return m.steps[static_cast<std::size_t>(n)];
}
// The one writer of program memory: step n (1 to 120, else an argument_fault) becomes the
// text, and the memory's generation goes up.
void set_step(Machine& m, int n, std::string_view text);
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

}  // namespace lumo
