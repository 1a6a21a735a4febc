// The one door to the platform: what the DOS machine and its runtime gave the programs.
//
// Platform holds the text screen memory (4000 bytes, character then attribute for each cell,
// row by row, rows and columns from 1), the hardware cursor, and the runtime's current colours
// and print position (COLOR, LOCATE, PRINT, CLS). The back ends provide the rest: keyboard,
// mouse driver, speaker, clock, sleeping and running an editor.
//
//   TerminalPlatform (terminal.hpp)  draws the screen memory in a terminal with ncursesw.
//   TextPlatform (text_mode.hpp)     the machine as lines of text (lumosim --text).
//   HeadlessPlatform (headless.hpp)  for tests and lumokeys: scripted input, a fake clock.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace lumo {

inline constexpr int screen_rows = 25;
inline constexpr int screen_cols = 80;
inline constexpr int screen_bytes = screen_rows * screen_cols * 2;

// Scan codes of the two-byte keys: read_key gives "\0" followed by the code.
inline constexpr int scan_up = 72;
inline constexpr int scan_down = 80;
inline constexpr int scan_left = 75;
inline constexpr int scan_right = 77;
inline constexpr int scan_end = 79;
inline constexpr int scan_ins = 82;
inline constexpr int scan_del = 83;
inline constexpr int scan_home = 71;
inline constexpr int scan_page_up = 73;
inline constexpr int scan_page_down = 81;
inline constexpr int scan_f1 = 59;  // F1 to F10 are 59 to 68
inline constexpr int scan_f11 = 133;
inline constexpr int scan_f12 = 134;
// The numeric keypad's / and *, told apart from the main keyboard's (the machine's / and *):
// on the keypad they are a calculator's divide and multiply. Their scan codes on the PC
// keyboard; the keypad's digits, point, + - and Enter are the main keyboard's characters.
inline constexpr int scan_keypad_slash = 53;
inline constexpr int scan_keypad_star = 55;

// The scan code of function key n, 1 to 12.
constexpr int scan_of_function_key(int n) {
    return n <= 10 ? scan_f1 + n - 1 : scan_f11 + n - 11;
}

inline std::string two_byte_key(int scan) {
    return std::string(1, '\0') + static_cast<char>(scan);
}

// Text pasted into the terminal comes as one key of its own: "\0", scan_paste, then the
// pasted text as UTF-8 (no DOS key has this scan code).
inline constexpr int scan_paste = 0xFE;
inline std::string paste_key(std::string_view utf8) {
    return two_byte_key(scan_paste) + std::string(utf8);
}
inline bool is_paste_key(std::string_view key) {
    return key.size() >= 2 && key[0] == '\0' && static_cast<unsigned char>(key[1]) == scan_paste;
}
// What the machine does that screen memory does not keep, for a back end that tells the
// machine in words rather than showing its picture (the text mode): each line put on the tape
// (a key may print many, and the strip scrolls them away) and each picture loaded (a help
// page loaded again looks no different). The machine calls these where they happen.
class MachineEvents {
  public:
    virtual ~MachineEvents() = default;
    // The tape's 28 code-page-437 characters as shown; `entry` for the red line of a number
    // being keyed, which the print file never receives.
    virtual void tape_line(std::string_view cp437, bool entry) = 0;
    virtual void picture_loaded(const std::string& file) = 0;
};

// The time-of-day clock of the back ends that run in real time: seconds since local midnight,
// to the nanosecond.
double local_time_of_day();

class Platform {
  public:
    virtual ~Platform() = default;

    // --- text screen memory and cursor (plain state; back ends draw it) ---
    std::array<std::uint8_t, screen_bytes> video{};
    int cursor_row = 1, cursor_col = 1;  // hardware cursor cell
    bool cursor_visible = false;
    int cursor_start = 6, cursor_end = 7;  // scan lines of the cursor shape

    static int offset(int row, int col) { return ((row - 1) * screen_cols + col - 1) * 2; }
    std::uint8_t char_at(int row, int col) const { return video[offset(row, col)]; }
    std::uint8_t attr_at(int row, int col) const { return video[offset(row, col) + 1]; }
    void put_cell(int row, int col, std::uint8_t ch, std::uint8_t attr);

    // --- the runtime's text output: current colours and print position ---
    int fg = 7, bg = 0;
    int print_row = 1, print_col = 1;
    void color(int foreground, int background) { fg = foreground, bg = background; }
    std::uint8_t current_attr() const { return static_cast<std::uint8_t>(bg * 16 + fg); }
    void locate(int row, int col) { print_row = row, print_col = col; }
    // Writes code-page-437 text at the print position in the current colours; never scrolls
    // (writing stops at the end of row 25).
    void print(const std::string& cp437);
    void cls();  // every cell a blank in the current colours; print position 1, 1
    void set_cursor(int row, int col, bool visible) {
        cursor_row = row, cursor_col = col, cursor_visible = visible;
    }

    // A back end calls this right before it reads screen memory to show it, so that fields
    // the machine draws only when they are seen are drawn first (start_up sets it).
    std::function<void()> before_frame;
    // When set, called with every line that goes to the print file, as it is printed (code
    // page 437, the tape's 28 characters without a line end): lumokeys --print. Unset, a
    // printed line costs one test of it.
    std::function<void(std::string_view)> printed_line;
    // Told of what screen memory does not keep, when a back end asks (null: nobody listens).
    MachineEvents* events = nullptr;

    // Above zero while code runs that must never wait: the instruction of a machine key,
    // clicked or run as a step. The page runs that code outside its asynchronous waits'
    // instrumentation, where a wait would resume the program in the wrong place; the page's
    // and the headless back end stop the program at a wait reached there
    // (refuse_wait_in_hot_code), so that the suite finds one through any call. A fault thrown
    // out of that code skips the decrement: the main loop's recovery sets it to zero.
    int hot_depth = 0;
    // Stops the program with a message naming the wait when hot_depth is above zero.
    void refuse_wait_in_hot_code(const char* wait) const;

    // --- back end services ---
    // Shows what changed in screen memory. now = true after a handled key; otherwise a back
    // end may hold the frame back to keep to its refresh rate.
    virtual void present(bool now) = 0;

    // Keyboard: "" when no key, one character, or "\0" + scan code for the two-byte keys.
    virtual std::string read_key() = 0;
    // Reads one key without waiting, as read_key does, and tells whether it was ESC: what a
    // running program asks between two characters (a back end may answer it more cheaply).
    virtual bool read_escape() { return read_key() == "\x1b"; }
    virtual bool key_waiting() = 0;
    virtual std::string wait_key() = 0;
    // Waits at most max_ms for input to arrive; loops that poll call it so that waiting
    // costs no processor time.
    virtual void wait_for_input(int max_ms) = 0;
    // Drops the keys typed while a program ran, when only ESC counted. A scripted keyboard
    // keeps its keys: they are meant for what comes next.
    virtual void forget_typed_keys() {}

    virtual void beep() = 0;
    virtual void tone(double hz, double seconds) = 0;

    // Time of day in seconds since midnight.
    virtual double time_of_day() = 0;
    // Waits the given seconds (the pause of the screen layer), keeping the screen shown.
    // Mouse presses made meanwhile wait in the mouse driver's queue.
    virtual void sleep(double seconds) = 0;
    // The end-of-key pause: waits as sleep does, but ends at once when a mouse button is
    // pressed or a PC key typed, or one is already waiting, so that the next key is not held
    // back. The press or key stays for what comes next.
    virtual void sleep_until_press(double seconds) = 0;
    // Drops the mouse presses waiting (MouseDriver::forget_presses), and with held_too takes
    // the buttons held now as up until they are released: clicks made while a program ran,
    // or aimed at a screen that has closed, are not given to the machine.
    virtual void forget_presses(bool held_too) = 0;

    // Mouse driver: whether one is installed (the interrupt-vector test), and the call with
    // AX, BX, CX, DX passed in and given back. Positions are in points, 8 per cell.
    virtual bool mouse_driver_installed() = 0;
    virtual void mouse_interrupt(int& ax, int& bx, int& cx, int& dx) = 0;

    // Runs an external command line (the EDIT commands) and waits for it to end; returns
    // its exit status, or -1 when it could not be started.
    virtual int run_command(const std::string& command_line) = 0;
};

}  // namespace lumo
