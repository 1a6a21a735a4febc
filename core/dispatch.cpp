// The key dispatcher: one table of key -> condition -> handler, the switches, the decimal
// setting keys and the total reset.
#include <algorithm>
#include <array>
#include <vector>

#include "cards/cards.hpp"
#include "core/core.hpp"
#include "platform/platform.hpp"
#include "screen/aux_screens.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

// A key goes from dispatch_key to its row in the table, looked up by byte; the row's condition
// decides whether the handler runs, and the handler changes the machine state and redraws what it
// touched. derive_switches comes ahead of that test on every key. Letters and the slash only
// gather in the instruction buffer, which the later instruction keys read, so the order of keys
// matters. An idle machine then pauses, while a running one goes straight on.
constexpr double end_of_key_pause = 0.4;

enum class When {
    always,
    unlocked,                // a machine key: does nothing while the keyboard is locked
    unlocked_not_recording,  // number entry
};

using Handler = void (*)(Machine&, const std::string&);

// One handler can serve several keys because it is passed the key itself; a handler for a single
// key ignores that argument.
struct KeyRow {
    std::vector<std::string> keys;
    When when;
    Handler handler;
};

void toggle_record_switch(Machine& m, const std::string&) {
    if (m.record_switch == "OFF") {
        m.record_switch = "ON";
        m.step_pointer = m.second_half ? second_half_first_step : 0;
    } else {
        m.record_switch = "OFF";
        // The pointer's place when recording ends becomes the highest step, even when that is
        // lower than before.
        m.highest_step = m.step_pointer;
    }
    show_status_line(m);
}

void toggle_program_switch(Machine& m, const std::string&) {
    if (m.program_switch == "OFF") {
        m.program_switch = "ON";
        // The listing pointer starts from the current step and is set only on switching ON;
        // switching OFF leaves it where it is.
        m.listing_pointer = m.step_pointer;
    } else {
        m.program_switch = "OFF";
    }
    show_status_line(m);
}

void toggle_keyboard_lock(Machine& m, const std::string&) {
    m.keyboard_lock = m.keyboard_lock == "UNLOCK" ? "LOCK" : "UNLOCK";
    show_status_line(m);
}

void change_decimal_setting(Machine& m, int by) {
    // At either end of the range the clamp leaves the setting as it was, so a further press is
    // harmless.
    m.decimal_setting =
        std::clamp(m.decimal_setting + by, lowest_decimal_setting, highest_decimal_setting);
    // Must follow the change of setting, since the capacity is worked out again from the new
    // value.
    recompute_capacity(m);
    show_status_line(m);
}

void zero_run_timer(Machine& m, const std::string&) {
    m.run_timer = 0;
    show_run_timer(m);
}

void collect_letter(Machine& m, const std::string& key) {
    // A register letter replaces whatever was collected; the key is one character.
    m.instruction_buffer.clear();
    m.instruction_buffer.push_back(key[0]);
}
// Appends where a letter replaces, so the letter has to come first: "C" then "/" collects "C/",
// but "/" then "C" leaves just "C".
void collect_slash(Machine& m, const std::string&) {
    m.instruction_buffer.push_back('/');
}

// Only a buffer of exactly "R" selects the exchange; with "R/" or anything else collected, the key
// starts or stops a run.
void stop_or_exchange(Machine& m, const std::string&) {
    if (m.instruction_buffer == "R")
        op_exchange_rs(m);
    else
        op_stop(m);
}

void clear_or_take_back(Machine& m, const std::string&) {
    if (m.recording)
        take_back_step(m);
    else
        op_clear_key(m);
}

// Built on the first call and kept for the whole program. row_of_byte holds pointers to its rows,
// so the vector must stay unchanged once built.
const std::vector<KeyRow>& key_table() {
    static const std::vector<KeyRow> table = {
        {{";"}, When::always, [](Machine& m, const std::string&) { card_operation(m); }},
        {{"@"}, When::always, [](Machine& m, const std::string&) { show_memory_screen(m); }},
        {{"\\"}, When::always, [](Machine& m, const std::string&) { show_help(m); }},
        {{"#"}, When::always, [](Machine& m, const std::string&) { edit_card_index(m); }},
        {{"$"}, When::always, [](Machine& m, const std::string&) { view_print_files(m); }},
        {{"\x9C"}, When::always, [](Machine& m, const std::string&) { clear_print_files(m); }},
        {{"\xF5"}, When::always, zero_run_timer},
        {{"d"},
         When::always,
         [](Machine& m, const std::string&) { change_decimal_setting(m, -1); }},
        {{"u"},
         When::always,
         [](Machine& m, const std::string&) { change_decimal_setting(m, +1); }},
        {{"O"},
         When::always,
         [](Machine& m, const std::string&) { shut_down(m, ShutdownWay::key_o); }},
        {{"r"}, When::always, toggle_record_switch},
        {{"p"}, When::always, toggle_program_switch},
        {{"k"}, When::always, toggle_keyboard_lock},
        {{"t"}, When::always, [](Machine& m, const std::string&) { total_reset(m); }},
        {{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "N", "b"},
         When::unlocked_not_recording,
         enter_number_key},
        {{"A", "B", "C", "D", "E", "F", "R"}, When::unlocked, collect_letter},
        {{"S"}, When::unlocked, stop_or_exchange},
        {{"V", "W", "Y", "Z"}, When::unlocked, op_jump},
        {{"/"}, When::unlocked, collect_slash},
        {{"\x04"}, When::unlocked, op_print},
        {{"*"}, When::unlocked, op_clear},
        {{"\x19"}, When::unlocked, op_to_a},
        {{"\x18"}, When::unlocked, op_from_m},
        {{"\x17"}, When::unlocked, op_exchange},
        {{"L"}, When::unlocked, clear_or_take_back},
        {{"+"}, When::unlocked, op_add},
        {{"-"}, When::unlocked, op_subtract},
        {{"x"}, When::unlocked, op_multiply},
        {{"\xF6"}, When::unlocked, op_divide},
        {{"\xFB"}, When::unlocked, op_square_root},
    };
    return table;
}

// Every key of the table is one character: the row of each, looked up by its byte, since
// a running program dispatches every character of every step.
const std::array<const KeyRow*, 256> row_of_byte = [] {
    // The braces set every entry to null, which is how a byte without a row is recognised.
    std::array<const KeyRow*, 256> by_byte{};
    for (const auto& row : key_table())
        for (const auto& k : row.keys) {
            // The cast keeps the index within 0 to 255: where char is signed, "\xF6" would
            // otherwise index at -10.
            auto& slot = by_byte[static_cast<unsigned char>(k.at(0))];
            // The first row to name a key keeps it; a repeat further down the table has no effect.
            if (!slot) slot = &row;
        }
    return by_byte;
}();

// An empty or longer text gives null just as an unlisted byte does, so the dispatcher beeps for
// it.
const KeyRow* find_key(const std::string& key) {
    return key.size() == 1 ? row_of_byte[static_cast<unsigned char>(key[0])] : nullptr;
}

}  // namespace

std::string key_table_characters() {
    std::string keys;
    for (const auto& row : key_table())
        for (const auto& k : row.keys) keys += k;
    return keys;
}

// The row's condition decides: a new row marked always is left out, one with any other condition
// becomes recordable.
std::string step_characters() {
    std::string keys = "M";
    for (const auto& row : key_table())
        if (row.when != When::always)
            for (const auto& k : row.keys) keys += k;
    return keys;
}

namespace {

bool condition_holds(const Machine& m, When when) {
    switch (when) {
        case When::always:
            return true;
        case When::unlocked:
            return m.unlocked;
        case When::unlocked_not_recording:
            return m.unlocked && !m.recording;
    }
    return false;
}

}  // namespace

void dispatch_key_without_pause(Machine& m, const std::string& key) {
    derive_switches(m);
    if (const KeyRow* row = find_key(key)) {
        // A known key whose condition fails is dropped without a sound; the beep is for keys with
        // no row.
        if (condition_holds(m, row->when)) {
            // A machine key's instruction never waits; the switches and screens may.
            int hot = row->when == When::always ? 0 : 1;
            m.pf->hot_depth += hot;
            row->handler(m, key);
            m.pf->hot_depth -= hot;
        }
    } else {
        m.pf->beep();  // the unknown-key signal
    }
}

// Both flags are tested after the handler has run, so a key that starts a run or ends the machine
// gets no pause.
void dispatch_key(Machine& m, const std::string& key) {
    dispatch_key_without_pause(m, key);
    // A new click or key ends the pause at once; a button held down waits it out.
    if (!m.ended && !m.running) pause_until_press(m, end_of_key_pause);
}

// Clears registers, program memory, timer, error light, switches and number entry, then starts a
// fresh tape line. The decimal setting is not among the fields assigned here.
void total_reset(Machine& m) {
    for (auto& r : m.reg) r = "0";
    m.step_pointer = 1;
    m.r_split = "0";
    m.long_program = false;
    m.run_timer = 0;
    // Steps count from 1, so the bound is inclusive.
    for (int n = 1; n <= step_count; ++n) set_step(m, n, "");
    m.highest_step = 0;
    show_run_timer(m);
    set_error_light(m, false);
    m.new_number = true;
    // A digit would clear the old entry anyway because of new_number, but backspace looks only at
    // entry_digits: emptied here, it refuses to edit digits from before the reset.
    m.entry_digits.clear();
    m.record_switch = "OFF";
    m.program_switch = "OFF";
    m.keyboard_lock = "UNLOCK";
    show_status_line(m);
    m.tape_line = std::string(tape_width, ' ');
    put_on_tape(m, m.tape_line, false, ink_black);
}

}  // namespace lumo
