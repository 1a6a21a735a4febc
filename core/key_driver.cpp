// lumokeys: the calculator worked from a script with the headless back end and its fake
// clock, ending with the machine state as one JSON line.
#include "core/key_driver.hpp"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <iterator>
#include <stdexcept>

#include "core/core.hpp"
#include "core/machine_keeping.hpp"
#include "platform/cp437.hpp"
#include "screen/screen.hpp"

namespace lumo {

std::optional<ScriptItem> ItemList::next() {
    peek();
    std::optional<ScriptItem> item = std::move(front_);
    front_.reset();
    if (item) items_.pop_front();
    return item;
}

const std::optional<ScriptItem>& ItemList::peek() {
    if (!front_ && !items_.empty()) front_ = items_.front();
    return front_;
}

KeyDriver::KeyDriver(ScriptItems& items, StateShown show_state)
    : items_(items), show_state_(std::move(show_state)) {
    pf_.refill = [this] { return refill(); };
}

KeyDriver::~KeyDriver() {
    release_machine(m_);
}

void KeyDriver::start() {
    start_up(m_, pf_);
}

void KeyDriver::run() {
    while (!m_.ended) {
        auto item = items_.next();
        if (!item) break;
        handle(*item);
    }
    take_keys_left();
    show_state();
}

// PC keys still waiting when the script ends are read by the idle machine's next passes, as
// lumosim would read them: `12.5+3x{enter}` prints the result. Each pass reads one key; the
// bound only guards against a key no pass takes.
void KeyDriver::take_keys_left() {
    for (int passes = 0; !m_.ended && pf_.key_waiting() && passes < key_passes_at_end; ++passes) {
        main_loop_pass(m_);
        run_until_stopped();
    }
}

// A dialog waits on an empty buffer: only keyboard and mouse items can feed it. A {state} or
// {limit} on the way is taken as it comes, so a script can look at the dialog. A right click
// is the click it is: a screen that waits for a click sees it (and ignores it); one that
// waits for a key never looks at the mouse.
bool KeyDriver::refill() {
    for (auto item = items_.peek(); item; item = items_.peek()) {
        switch (item->kind) {
            case ScriptItem::state:
                show_state();
                break;
            case ScriptItem::limit:
                step_limit_ = item->number;
                break;
            case ScriptItem::right_click:
                if (pf_.click_awaited) {
                    items_.next();
                    pf_.click(pf_.mouse.row(), pf_.mouse.col(), mouse_right);
                    return true;
                }
                break;
            case ScriptItem::click:
                pf_.click(item->row, item->col);
                items_.next();
                return true;
            case ScriptItem::pc_keys:
                push_pc_keys(*item);
                items_.next();
                return true;
            case ScriptItem::key:
                return false;
        }
        items_.next();
    }
    return false;
}

void KeyDriver::push_pc_keys(const ScriptItem& item) {
    if (item.one_key)
        pf_.push_key(item.text);
    else
        pf_.push_keys(item.text);
}

void KeyDriver::handle(const ScriptItem& item) {
    switch (item.kind) {
        case ScriptItem::key:
            dispatch_key_recovering(m_, item.text);
            if (!m_.ended) m_.pf->present(true);
            run_until_stopped();
            break;
        case ScriptItem::click:
            pf_.click(item.row, item.col);
            pass_until_mouse_read();
            break;
        case ScriptItem::right_click:
            pf_.mouse_script.push_back({pf_.mouse.row(), pf_.mouse.col(), mouse_right});
            pass_until_mouse_read();
            break;
        case ScriptItem::pc_keys:
            push_pc_keys(item);
            break;
        case ScriptItem::limit:
            step_limit_ = item.number;
            break;
        case ScriptItem::state:
            show_state();
            break;
    }
}

// Idle passes until the queued mouse samples are taken, a run started by a click going to its
// end between them.
void KeyDriver::pass_until_mouse_read() {
    while (!m_.ended && !pf_.mouse_script.empty()) {
        main_loop_pass(m_);
        run_until_stopped();
    }
}

void KeyDriver::run_until_stopped() {
    long long entered = 0;
    while (m_.running && !m_.ended) {
        if (m_.character_index == 1 && entered++ >= step_limit_) {
            // As if ESC had been pressed.
            m_.running = false;
            flush_print_files(m_);
            break;
        }
        main_loop_pass(m_);
    }
    // lumosim's next pass would be an idle one, which lights the ready light first.
    if (!m_.running && !m_.ended) set_ready_light(m_, true);
}

void KeyDriver::show_state() {
    draw_owed_run_fields(m_);  // the screen as lumosim would show it now
    if (show_state_) show_state_(m_, pf_.beeps);
}

namespace {

// However the script ends: a card it meant to keep was not written.
void tell_card_notes(const Machine& m, std::ostream& err) {
    for (const std::string& note : m.card_notes) err << "lumokeys: " << note << '\n';
}

// The script to its end, and what the end has to tell: 0, or the status of what went wrong.
// `output_errno` and `lost` are those of the state or tape line that could not be written.
int run_to_the_end(KeyDriver& driver, std::ostream& err, const int& output_errno,
                   const std::string& lost) {
    try {
        driver.run();
    } catch (const ScriptError& e) {
        tell_card_notes(driver.machine(), err);
        err << "lumokeys: the script cannot be read: " << e.message << '\n';
        return 2;
    } catch (const InputExhausted& e) {
        tell_card_notes(driver.machine(), err);
        err << "lumokeys: the script ended while the calculator waited for " << e.waiting_for
            << '\n';
        return 3;
    }
    const Machine& m = driver.machine();
    flush_print_files(driver.machine());
    for (const std::string& note : m.print_file_notes) err << "lumokeys: " << note << '\n';
    std::vector<std::string> losses = print_file_losses(m);
    for (const std::string& note : losses) err << "lumokeys: " << note << '\n';
    tell_card_notes(m, err);
    if (m.ended && m.settings_errno != 0)
        err << "lumokeys: the settings could not be saved to lumo.inf: "
            << std::strerror(m.settings_errno) << '\n';
    // The state asked for is what lumokeys is run for: lost, the run has failed.
    if (output_errno != 0) {
        err << "lumokeys: " << lost << ": " << std::strerror(output_errno) << '\n';
        return 4;
    }
    return losses.empty() ? 0 : 5;
}

}  // namespace

int run_key_script(std::istream& in, const KeyScriptOutputs& to, std::ostream& err,
                   const KeyScriptOptions& options) {
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        err << "lumokeys: cannot read the script from standard input\n";
        return 2;
    }
    KeyScript script(std::move(text));
    int output_errno = 0;  // why a state or tape line could not be written, or 0
    std::string lost;      // which of them, and where to
    auto check = [&](std::ostream& out, const std::string& what) {
        if (out || output_errno != 0) return;
        output_errno = errno ? errno : EIO;
        lost = what;
    };
    KeyDriver driver(script, [&](const Machine& m, int beeps) {
        if (!to.state) return;
        errno = 0;
        *to.state << machine_state_json(m, beeps) << '\n' << std::flush;
        check(*to.state, "the machine state could not be written to " + to.state_name);
    });
    if (to.tape) {
        // Each line whole as it is printed, so that a pipeline sees it at once.
        driver.on_printed_line([&](std::string_view line) {
            errno = 0;
            *to.tape << cp437_to_utf8(line) << '\n' << std::flush;
            check(*to.tape, "the tape could not be written to standard output");
        });
    }
    try {
        driver.start();
    } catch (const std::exception& e) {
        err << "lumokeys: " << e.what() << '\n';
        return 1;
    }
    set_print_file_bounds(driver.machine(), options.bounds);
    MachineKeeping keeping{options.resume, options.keep};
    take_machine_back(driver.machine(), keeping);
    tell_machine_keeping(keeping, "lumokeys", err);
    keeping.notes.clear();
    int status = run_to_the_end(driver, err, output_errno, lost);
    keep_machine(driver.machine(), keeping);
    tell_machine_keeping(keeping, "lumokeys", err);
    return status == 0 && keeping.failed ? 5 : status;
}

}  // namespace lumo
