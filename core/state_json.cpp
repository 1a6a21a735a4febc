// The machine state as one JSON line: registers, program, pointers, switches, lights, the
// tape and the whole screen as shown, its characters and its attributes. Texts go from code
// page 437 to UTF-8.
#include <cstdio>

#include "core/key_script.hpp"
#include "core/machine.hpp"
#include "platform/cp437.hpp"
#include "platform/double_text.hpp"
#include "platform/platform.hpp"
#include "screen/screen_positions.hpp"

namespace lumo {

namespace {

constexpr std::uint8_t error_light_bright = 12;

// The conversion comes first and the escaping works on its UTF-8 bytes. Bytes from 0x80 up pass
// through unchanged, since they belong to multi-byte characters that JSON allows as they stand.
std::string json_text(const std::string& cp437) {
    std::string utf8 = cp437_to_utf8(cp437);
    std::string out = "\"";
    for (char c : utf8) {
        // Where char is signed, a UTF-8 byte above 0x7f is negative and would pass the test for
        // control characters below; the unsigned value prevents that.
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string json_number(double v) {
    return double_text(v, DoubleForm::plain);
}

// Both column bounds are inclusive. A cell holding 0 is written as a blank, so the text keeps one
// character for each cell and columns can be counted in it.
std::string screen_row(const Platform& pf, int row, int first_col, int last_col) {
    std::string cells;
    for (int col = first_col; col <= last_col; ++col) {
        std::uint8_t ch = pf.char_at(row, col);
        cells += static_cast<char>(ch == 0 ? ' ' : ch);
    }
    return json_text(cells);
}

// The attribute byte of every cell of a row, two lower-case hexadecimal digits a cell.
std::string attribute_row(const Platform& pf, int row) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string digits = "\"";
    for (int col = 1; col <= screen_cols; ++col) {
        std::uint8_t attr = pf.attr_at(row, col);
        // The high half comes first, so an attribute of 0x1F gives "1f", and the digits of column
        // c start at offset 2 * (c - 1) inside the quotes.
        digits += hex[attr >> 4];
        digits += hex[attr & 0x0F];
    }
    return digits + "\"";
}

// Builds the object as text in the order of the calls. The first field writes the opening brace,
// so at least one must be added before done(). Keys are not checked for duplicates.
class JsonObject {
  public:
    // The value goes in as it is, so it must already be valid JSON: a quoted text, a number or a
    // finished array. The key is quoted and escaped here.
    void field(const std::string& key, const std::string& raw) {
        out_ += (out_.empty() ? "{" : ",") + json_text(key) + ":" + raw;
    }
    void text(const std::string& key, const std::string& cp437) { field(key, json_text(cp437)); }
    void number(const std::string& key, long long v) { field(key, std::to_string(v)); }
    void boolean(const std::string& key, bool v) { field(key, v ? "true" : "false"); }
    std::string done() const { return out_ + "}"; }

  private:
    std::string out_;
};

// The items must already be JSON values joined by commas; an empty text gives the empty array.
std::string json_array(const std::string& items) {
    return "[" + items + "]";
}

}  // namespace

// Only reads the machine, but needs m.pf to be set, because the error light, the tape and the
// screen are taken from the platform's cells. The beep count comes from the caller.
std::string machine_state_json(const Machine& m, int beeps) {
    JsonObject o;
    // The register table is in the order of the state object: M A R B B/ ... F/.
    for (int r = 0; r < register_count; ++r) o.text(register_names[r], m.reg[r]);
    o.text("R/", m.r_split);
    std::string steps;
    // Steps count from 1 while JSON arrays count from 0, so step n is element n - 1 of the array.
    // Entry 0 of m.steps is not written.
    for (int n = 1; n <= step_count; ++n)
        steps += (n > 1 ? "," : "") + json_text(m.steps[static_cast<std::size_t>(n)]);
    o.field("steps", json_array(steps));
    o.number("step_pointer", m.step_pointer);
    o.number("character_index", m.character_index);
    o.number("highest_step", m.highest_step);
    o.boolean("long_program", m.long_program);
    o.boolean("running", m.running);
    o.number("decimal_setting", m.decimal_setting);
    o.text("capacity", m.capacity);
    o.text("record", m.record_switch);
    o.text("program", m.program_switch);
    o.text("lock", m.keyboard_lock);
    o.text("instruction_buffer", m.instruction_buffer);
    o.number("error_code", m.error_code);
    const Platform& pf = *m.pf;
    // The light is judged by what the screen shows, not by error_code. The whole attribute byte
    // must be 12, so the same ink on another background reads as false.
    o.boolean("error_light",
              pf.attr_at(error_light_cells.row, error_light_cells.col) == error_light_bright);
    o.field("timer", json_number(m.run_timer));
    o.number("listing_pointer", m.listing_pointer);
    std::string tape, screen, attributes;
    // The strip is cut from the same cells as the screen below, so its text appears in both
    // arrays.
    for (int row = tape_top_row; row <= tape_bottom_row; ++row)
        tape +=
            (row > tape_top_row ? "," : "") + screen_row(pf, row, tape_left_col, tape_right_col);
    for (int row = 1; row <= screen_rows; ++row) {
        screen += (row > 1 ? "," : "") + screen_row(pf, row, 1, screen_cols);
        attributes += (row > 1 ? "," : "") + attribute_row(pf, row);
    }
    o.field("tape", json_array(tape));
    o.field("screen", json_array(screen));
    o.field("attributes", json_array(attributes));
    o.number("beeps", beeps);
    o.number("faults", m.faults.count);
    // The separator can depend on the text being empty because json_text returns at least two
    // quotes: after the first fault it is no longer empty, even for an empty reason.
    std::string reasons;
    for (const CaughtFault& f : m.faults.first)
        reasons += (reasons.empty() ? "" : ",") +
                   json_text(std::string(fault_kind_name(f.kind)) + ": " + f.reason);
    o.field("fault_reasons", json_array(reasons));
    return o.done();
}

}  // namespace lumo
