// The emulated calculator's procedures over the machine-state record.
//
//   start_up -> main_loop (main_loop_pass until m.ended) -> shut_down
//
// One pass of the loop either feeds the characters of the current step to dispatch_key, up to
// the move to the next step (running), or turns a left click or a PC key into a key character
// (idle).
// dispatch_key is the only door into the machine: clicked keys and stored steps alike.
// Faults met while a key is handled are caught by the recovery of the loop (platform/fault.hpp).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/machine.hpp"
#include "core/step_notation.hpp"
#include "decimal/decimal.hpp"

namespace lumo {

// --- start-up and shutdown ---
// Reads lumo.inf, lumo.asc and schermi/lumo.bld in the current folder and draws the first
// screen. A missing or unreadable map or picture throws std::runtime_error naming the file
// (before the screen is touched); the program reports it and ends.
void start_up(Machine& m, Platform& pf);
// The part of start-up that may refuse: throws std::runtime_error naming a missing map or
// picture and the folder; programs call it before they take over the terminal.
void check_machine_files();
enum class ShutdownWay { right_button, key_o };
// Ends the program: settings saved, mouse hidden, screen cleared, files closed, m.ended set.
// False when lumo.inf could not be written (m.settings_errno tells why); everything else is
// done anyway.
bool shut_down(Machine& m, ShutdownWay way);
// The end of a machine however it ends (shut down, or a script or test that stops with it
// running): its files closed when it was not shut down, and the hooks of the decimal library
// and the platform into it taken away, so that nothing reaches it once it is gone.
void release_machine(Machine& m);

// --- main loop and dispatch ---
void main_loop(Machine& m);
void main_loop_pass(Machine& m);
// Handles one key completely, end-of-key pause included (no fault recovery of its own).
void dispatch_key(Machine& m, const std::string& key);
// The same less the pause: the keys of a paste follow one another at once.
void dispatch_key_without_pause(Machine& m, const std::string& key);
// Text pasted into the terminal (a paste key of the platform): with the record switch ON a
// listing, each line stored as the next step as keying it would (a line that is no step stops
// the paste with a beep and a red line on the tape naming the step); otherwise a number,
// keyed as its digits. Beeps and does nothing for anything else.
void take_paste(Machine& m, std::string_view utf8);
// Every key character the key table knows, one character each, in the table's order.
std::string key_table_characters();
// The characters a step of a program can hold: every key but the switches and screens, and
// the letter M of the entry register, which no key selects ("M↨").
std::string step_characters();
// dispatch_key under the loop's fault recovery: a fault abandons the key.
void dispatch_key_recovering(Machine& m, const std::string& key);
// What the recovery does with a fault it caught: notes its kind and reason in m.faults and,
// for the first kind, stops a run and waits 0.4 s.
void recover_from_fault(Machine& m, const std::exception& fault);

void total_reset(Machine& m);

// --- number entry ---
void enter_number_key(Machine& m, const std::string& key);

// --- instructions ---
// The error codes a refused instruction leaves in m.error_code, until the key L clears it.
inline constexpr int error_none = 0;
inline constexpr int error_register_or_length = 1;  // a register refused, or a text too long
inline constexpr int error_above_capacity = 2;      // a product above the capacity
inline constexpr int error_zero_or_negative = 3;    // a division by zero, a negative root
inline constexpr int error_no_reference_point = 4;  // a jump whose reference point is missing
// Lights the error light (which stops a run) and sets the error code.
void refuse(Machine& m, int code);

// The kinds of instruction the timing model tells apart (add_operation_time).
inline constexpr int time_add = 1;
inline constexpr int time_subtract = 2;
inline constexpr int time_multiply = 3;
inline constexpr int time_divide = 4;
inline constexpr int time_square_root = 5;
inline constexpr int time_transfer = 7;     // to A, from M, exchange with A
inline constexpr int time_print = 8;        // with the printed value
inline constexpr int time_blank_print = 9;  // "/♦"
inline constexpr int time_clear = 10;
inline constexpr int time_jump = 11;  // jumps and reference points
inline constexpr int time_exchange_rs = 12;
// The time of an instruction that is timed without a value.
inline void add_time(Machine& m, int kind) {
    std::string empty;
    add_operation_time(m.run_timer, kind, empty, m.decimal_setting);
}

void op_add(Machine& m, const std::string& key);
void op_subtract(Machine& m, const std::string& key);
void op_multiply(Machine& m, const std::string& key);
void op_divide(Machine& m, const std::string& key);
void op_square_root(Machine& m, const std::string& key);
void op_to_a(Machine& m, const std::string& key);
void op_from_m(Machine& m, const std::string& key);
void op_exchange(Machine& m, const std::string& key);
void op_clear(Machine& m, const std::string& key);
void op_print(Machine& m, const std::string& key);
void op_clear_key(Machine& m);
void op_exchange_rs(Machine& m);
void op_stop(Machine& m);
void op_jump(Machine& m, const std::string& key);

// The register an instruction selects by its letter and split flag, or nullptr when it
// selects none (no letter, or an occupied D to F/).
std::string* selected_register(Machine& m, const std::string& instruction);
// A result as A holds it: the number layout without its leading blanks, or "%".
std::string cut_to_setting(Machine& m, const std::string& value);
// The same into a register (never `value` itself), reusing its storage.
void cut_into(Machine& m, const std::string& value, std::string& out);
// Ends every instruction: buffer emptied, next digit starts a new number.
void complete_instruction(Machine& m);

// --- program memory ---
void record_step(Machine& m);
// Adds the key to the instruction; while recording, the instruction is stored as a step
// instead. True when the instruction is to be executed now.
bool collect_key(Machine& m, const std::string& key);
void take_back_step(Machine& m);
void print_program_listing(Machine& m);
void print_constant_listing(Machine& m);

// --- execution ---
// The step number of a reference point, or 0 when not found (error light, error code 4).
int find_reference_point(Machine& m, const std::string& reference);
// The reference point a jump goes to, or "" for a jump in none of the table's rows.
std::string reference_for_jump(const std::string& jump);
void read_program_constant(Machine& m);

// --- tape and trace ---
inline constexpr int ink_black = 0;
inline constexpr int ink_red = 4;
// The tape line builders' rule: the text from the left of 28 positions, cut or filled.
std::string place_left(const std::string& text);
// The instruction after a number field: blanks to make four characters with it.
std::string with_instruction(const std::string& field, const std::string& instruction);
void put_on_tape(Machine& m, const std::string& line, bool continue_line, int ink);
// Sets the tape line and puts it on the tape as a new black line.
void print_tape_line(Machine& m, const std::string& text);
std::string number_layout(Machine& m, std::string& number);
// The same into `out` (not `number`), reusing its storage.
void number_layout_into(Machine& m, std::string& number, std::string& out);
// The number layout without its leading blanks (a result as A holds it), built short.
std::string unpadded_number_layout(Machine& m, std::string& number);
void write_trace_line(Machine& m);
// The trace lines gathered so far go to the trace file (which may fail, as below).
void hand_over_trace_lines(Machine& m);
// The trace line of the current step, without its line end.
std::string trace_line(Machine& m);

// --- the print and trace files ---
// Appends whole lines to m.print_file or m.trace_file (nothing when it is closed), written
// through at once (`flush` is kept for the callers; every write is flushed). Past the file's
// bound its older part moves to "<name>.1" first. A write that fails leaves the file ending
// with a whole line and counts the lines lost; the first failure stops a run and beeps once,
// and the file is tried again with the next lines.
void append_to_file(Machine& m, std::FILE*& file, std::string_view bytes, bool flush);
// Flushes both files, as when a run stops; a failure is handled as above.
void flush_print_files(Machine& m);
// What the print files could not take, a line of text each for the end ("lumo.prn: 264 lines
// of the tape were not written (File too large); ..."); empty when nothing was lost.
std::vector<std::string> print_file_losses(const Machine& m);

}  // namespace lumo
