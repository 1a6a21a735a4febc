// lumokeys: the calculator worked from a script with the headless back end and its fake
// clock, ending with the machine state as one JSON line.
#include <cerrno>
#include <cstring>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "core/core.hpp"
#include "core/key_script.hpp"
#include "platform/headless.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

constexpr long long default_step_limit = 1000000;

class KeyDriver {
  public:
    KeyDriver(KeyScript& script, std::ostream& out) : script_(script), out_(out) {
        pf_.refill = [this] { return refill(); };
    }

    // A script that ends without shutting the machine down still leaves its files whole.
    ~KeyDriver() { release_machine(m_); }
    KeyDriver(const KeyDriver&) = delete;
    KeyDriver& operator=(const KeyDriver&) = delete;

    void start() { start_up(m_, pf_); }

    void run() {
        while (!m_.ended) {
            auto item = script_.next();
            if (!item) break;
            handle(*item);
        }
        print_state();
    }

    // Why lumo.inf could not be saved at a shutdown, or 0.
    int settings_errno() const { return m_.ended ? m_.settings_errno : 0; }
    // Why a state line could not be written to `out`, or 0.
    int output_errno() const { return output_errno_; }
    // What start-up could not open of the print files.
    const std::vector<std::string>& print_file_notes() const { return m_.print_file_notes; }

  private:
    // A dialog waits on an empty buffer: only keyboard and mouse items can feed it. A
    // {state} or {limit} on the way is taken as it comes, so a script can look at the dialog.
    // A right click is the click it is: a screen that waits for a click sees it (and ignores
    // it); one that waits for a key never looks at the mouse.
    bool refill() {
        for (auto item = script_.peek(); item; item = script_.peek()) {
            switch (item->kind) {
                case ScriptItem::state:
                    print_state();
                    break;
                case ScriptItem::limit:
                    step_limit_ = item->number;
                    break;
                case ScriptItem::right_click:
                    if (pf_.click_awaited) {
                        script_.next();
                        pf_.click(pf_.mouse.row(), pf_.mouse.col(), mouse_right);
                        return true;
                    }
                    break;
                case ScriptItem::click:
                    pf_.click(item->row, item->col);
                    script_.next();
                    return true;
                case ScriptItem::pc_keys:
                    push_pc_keys(*item);
                    script_.next();
                    return true;
                case ScriptItem::key:
                    return false;
            }
            script_.next();
        }
        return false;
    }

    void push_pc_keys(const ScriptItem& item) {
        if (item.one_key)
            pf_.push_key(item.text);
        else
            pf_.push_keys(item.text);
    }

    void handle(const ScriptItem& item) {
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
                print_state();
                break;
        }
    }

    // Idle passes until the queued mouse samples are taken, a run started by a click going
    // to its end between them.
    void pass_until_mouse_read() {
        while (!m_.ended && !pf_.mouse_script.empty()) {
            main_loop_pass(m_);
            run_until_stopped();
        }
    }

    void run_until_stopped() {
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

    void print_state() {
        draw_owed_run_fields(m_);  // the screen as lumosim would show it now
        errno = 0;
        out_ << machine_state_json(m_, pf_.beeps) << '\n' << std::flush;
        if (!out_ && output_errno_ == 0) output_errno_ = errno ? errno : EIO;
    }

    KeyScript& script_;
    std::ostream& out_;
    HeadlessPlatform pf_;
    Machine m_;
    long long step_limit_ = default_step_limit;
    int output_errno_ = 0;
};

}  // namespace

int run_key_script(std::istream& in, std::ostream& out, std::ostream& err) {
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        err << "lumokeys: cannot read the script from standard input\n";
        return 2;
    }
    KeyScript script(std::move(text));
    KeyDriver driver(script, out);
    try {
        driver.start();
    } catch (const std::exception& e) {
        err << "lumokeys: " << e.what() << '\n';
        return 1;
    }
    try {
        driver.run();
    } catch (const ScriptError& e) {
        err << "lumokeys: the script cannot be read: " << e.message << '\n';
        return 2;
    } catch (const InputExhausted& e) {
        err << "lumokeys: the script ended while the calculator waited for " << e.waiting_for
            << '\n';
        return 3;
    }
    for (const std::string& note : driver.print_file_notes()) err << "lumokeys: " << note << '\n';
    if (int e = driver.settings_errno())
        err << "lumokeys: the settings could not be saved to lumo.inf: " << std::strerror(e)
            << '\n';
    // The state asked for is what lumokeys is run for: lost, the run has failed.
    if (int e = driver.output_errno()) {
        err << "lumokeys: the machine state could not be written to standard output: "
            << std::strerror(e) << '\n';
        return 4;
    }
    return 0;
}

}  // namespace lumo
