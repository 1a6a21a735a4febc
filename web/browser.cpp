#include "web/browser.hpp"

#include <emscripten.h>

#include <algorithm>

#include "platform/file_tail.hpp"
#include "platform/frame.hpp"

// The page script's side (web/page.js). Cells are the frame as the DOS screen shows it, the
// mouse cursor included; cursor is -1 when the text cursor is hidden, else its cell (from 0)
// times 4 plus its shape, 1 an underline and 2 a tall block.
EM_JS(void, page_draw, (const std::uint16_t* cells, int count, int cursor),
      { lumoPage.draw(HEAPU16.subarray(cells >> 1, (cells >> 1) + count), cursor); });
EM_ASYNC_JS(void, page_wait_for_input, (double max_ms), { await lumoPage.waitForInput(max_ms); });
EM_ASYNC_JS(void, page_yield, (), { await lumoPage.yieldToBrowser(); });
EM_ASYNC_JS(int, page_run_editor, (const char* command_line),
            { return await lumoPage.runEditor(UTF8ToString(command_line)); });
EM_JS(void, page_beep, (), { lumoPage.beep(); });
EM_JS(void, page_tone, (double hz, double seconds), { lumoPage.tone(hz, seconds); });
EM_JS(void, page_machine_waits, (), { lumoPage.machineWaits(); });
EM_JS(void, page_files_changed, (int soon), { lumoPage.filesChanged(soon > 0); });
EM_JS(void, page_hot_code_waited, (const char* wait),
      { lumoPage.hotCodeWaited(UTF8ToString(wait)); });

namespace lumo {

namespace {

// A running program makes a pass of the main loop for every step: the clock is looked at on
// every few passes only, and the page gets its turn once a slice has passed (a frame of a
// 60 Hz screen is 16.7 ms).
constexpr int passes_per_clock = 32;
constexpr double slice_ms = 12;
// A wait for input ends the moment input arrives (the page wakes the machine at once), so a
// longer wait than asked delays nothing; it only spares the idle page its wake-ups: twenty a
// second at the idle loop's 50 ms, a hundred on a help page polling every 10 ms.
constexpr double least_input_wait_ms = 1000;
constexpr std::size_t key_buffer_limit = 256;

double now_ms() {
    return emscripten_get_now();
}

}  // namespace

BrowserPlatform::BrowserPlatform() {
    last_yield_ms_ = now_ms();
}

void BrowserPlatform::take_key(const std::string& pc_key) {
    if (!pc_key.empty() && keys_.size() < key_buffer_limit) keys_.push_back(pc_key);
    ++inputs_;
}

void BrowserPlatform::take_mouse(int row, int col, int pressed, int released) {
    mouse.move_to_cell(row, col);
    if (pressed & (mouse_left | mouse_right)) mouse.press(pressed & (mouse_left | mouse_right));
    if (released & (mouse_left | mouse_right)) mouse.release(released & (mouse_left | mouse_right));
    ++inputs_;
}

void BrowserPlatform::draw() {
    if (before_frame) before_frame();  // fields the machine draws only when they are seen
    Frame f = compose_frame(video, mouse.cursor_shown() && pointer_over_, mouse.row(), mouse.col());
    int cursor = -1;
    if (cursor_visible) {
        int cell = (std::clamp(cursor_row, 1, screen_rows) - 1) * screen_cols +
                   std::clamp(cursor_col, 1, screen_cols) - 1;
        cursor = cell * 4 + (cursor_end - cursor_start >= 4 ? 2 : 1);
    }
    if (shown_valid_ && f == shown_ && cursor == shown_cursor_) return;
    shown_ = f;
    shown_cursor_ = cursor;
    shown_valid_ = true;
    page_draw(shown_.data(), static_cast<int>(shown_.size()), cursor);
}

// Every wait of the page suspends the program here; code that must never wait is not
// instrumented for that, and a wait reached in it stops the program, said on the page.
void BrowserPlatform::refuse_wait_in_hot_code(const char* wait) const {
    if (hot_depth > 0) page_hot_code_waited(wait);
    Platform::refuse_wait_in_hot_code(wait);
}

// What the page does on its turn: the frame shown, the bounded files cut back, the files
// marked for saving, and the browser let run.
void BrowserPlatform::yield_to_page() {
    refuse_wait_in_hot_code("yield_to_page");
    draw();
    for (const BoundedFile& f : bounded_files) keep_file_tail(f.path, f.limit, f.keep);
    page_files_changed(0);
    page_yield();
    last_yield_ms_ = now_ms();
}

void BrowserPlatform::wait_ms(double ms) {
    refuse_wait_in_hot_code("wait_ms");
    page_wait_for_input(std::max(ms, 0.0));
    last_yield_ms_ = now_ms();
}

// The machine waits for input it has not been given yet: the page is told (its scripts wait
// for that), and the wait ends at the next input, or after the time asked at the latest.
void BrowserPlatform::wait_for_more(double max_ms) {
    inputs_seen_ = inputs_;
    page_machine_waits();
    wait_ms(max_ms);
}

void BrowserPlatform::present(bool now) {
    // A frame held back is drawn at the next turn of the page, at most a slice later.
    if (!now) return;
    draw();
    page_files_changed(1);
}

void BrowserPlatform::between_passes() {
    if (--passes_until_clock_ > 0) return;
    passes_until_clock_ = passes_per_clock;
    if (now_ms() - last_yield_ms_ >= slice_ms) yield_to_page();
}

std::string BrowserPlatform::read_key() {
    if (keys_.empty()) return "";
    std::string k = keys_.front();
    keys_.pop_front();
    return k;
}

bool BrowserPlatform::key_waiting() {
    return !keys_.empty();
}

void BrowserPlatform::forget_typed_keys() {
    keys_.clear();
}

// Only a key ends this wait: a click waiting in the mouse driver (made on the card dialog)
// is no reason to look again at once.
std::string BrowserPlatform::wait_key() {
    draw();
    while (keys_.empty()) wait_for_more(least_input_wait_ms);
    std::string k = keys_.front();
    keys_.pop_front();
    return k;
}

// Input the caller has not seen yet ends the wait at once, after a turn of the browser. Input
// it has seen and left waiting (a click on a screen that takes none) ends no wait, or the
// caller would look again and again and the page would never get its turn.
void BrowserPlatform::wait_for_input(int max_ms) {
    draw();
    bool waiting = !keys_.empty() || mouse.press_waiting();
    if (waiting && inputs_ != inputs_seen_) {
        inputs_seen_ = inputs_;
        refuse_wait_in_hot_code("yield_to_page");
        page_yield();
        last_yield_ms_ = now_ms();
        return;
    }
    // Nothing waits: the page's input ends the wait as soon as it comes, so a longer one
    // costs nothing. Something left waiting: no longer than asked.
    double ms = static_cast<double>(max_ms);
    wait_for_more(waiting ? ms : std::max(ms, least_input_wait_ms));
}

void BrowserPlatform::pause_for(double seconds, bool until_press) {
    draw();
    double deadline = now_ms() + std::max(seconds, 0.0) * 1000;
    for (double left; (left = deadline - now_ms()) > 0;) {
        if (until_press && (mouse.press_waiting() || !keys_.empty())) break;
        wait_ms(left);
    }
}

void BrowserPlatform::sleep(double seconds) {
    pause_for(seconds, false);
}

void BrowserPlatform::sleep_until_press(double seconds) {
    pause_for(seconds, true);
}

void BrowserPlatform::forget_presses(bool held_too) {
    mouse.forget_presses(held_too);
}

void BrowserPlatform::beep() {
    ++beeps;
    page_beep();
}

void BrowserPlatform::tone(double hz, double seconds) {
    ++beeps;
    page_tone(hz, seconds);
}

double BrowserPlatform::time_of_day() {
    return local_time_of_day();
}

void BrowserPlatform::mouse_interrupt(int& ax, int& bx, int& cx, int& dx) {
    mouse.call(ax, bx, cx, dx);
}

int BrowserPlatform::run_command(const std::string& command_line) {
    refuse_wait_in_hot_code("run_command");
    draw();
    int status = page_run_editor(command_line.c_str());
    last_yield_ms_ = now_ms();
    // The page's editor had the keyboard and the mouse meanwhile: no button is down for the
    // machine, and nothing given to the editor is a key of the machine.
    keys_.clear();
    mouse.held = 0;
    mouse.forget_presses(true);
    return status;
}

}  // namespace lumo
