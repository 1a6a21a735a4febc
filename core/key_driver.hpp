// The calculator worked item by item on the headless back end and its fake clock: lumokeys
// with its script, and the key fuzzer with the items it makes, both through this one driver.
//
//   KeyScript script(text);
//   KeyDriver driver(script, [](const Machine& m, int beeps) { ... });
//   driver.start();  // start_up; throws std::runtime_error naming a missing file
//   driver.run();    // every item; throws ScriptError, or InputExhausted from a dialog
//
// A key goes to dispatch_key under the loop's fault recovery and a run it starts goes on to
// its end or to the step limit; a click goes to the idle passes of the main loop. A dialog
// that waits takes the clicks and PC keys that come next; a {state} or {limit} met on the way
// is taken as it comes.
#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string_view>

#include "core/key_script.hpp"
#include "core/machine.hpp"
#include "core/print_file_bounds.hpp"
#include "platform/headless.hpp"

namespace lumo {

// Items made beforehand, taken in order.
class ItemList : public ScriptItems {
  public:
    explicit ItemList(std::deque<ScriptItem> items) : items_(std::move(items)) {}
    std::optional<ScriptItem> next() override;
    const std::optional<ScriptItem>& peek() override;

  private:
    std::deque<ScriptItem> items_;
    std::optional<ScriptItem> front_;
};

class KeyDriver {
  public:
    // The state, as lumosim would show it now: at every {state} and after the last item.
    using StateShown = std::function<void(const Machine&, int beeps)>;
    KeyDriver(ScriptItems& items, StateShown show_state);
    // However the items end, the machine is released (release_machine).
    ~KeyDriver();
    KeyDriver(const KeyDriver&) = delete;
    KeyDriver& operator=(const KeyDriver&) = delete;

    void start();
    void run();
    const Machine& machine() const { return m_; }
    // Each line the machine prints, handed over as it is printed (code page 437, no line end).
    void on_printed_line(std::function<void(std::string_view)> take) {
        pf_.printed_line = std::move(take);
    }
    Machine& machine() { return m_; }

    // The most steps a run may enter before it stops as if ESC had been pressed.
    static constexpr long long default_step_limit = 1000000;

  private:
    bool refill();
    void push_pc_keys(const ScriptItem& item);
    void handle(const ScriptItem& item);
    void take_keys_left();
    static constexpr int key_passes_at_end = 4096;
    void pass_until_mouse_read();
    void run_until_stopped();
    void show_state();

    ScriptItems& items_;
    StateShown show_state_;
    HeadlessPlatform pf_;
    Machine m_;
    long long step_limit_ = default_step_limit;
};

// Where lumokeys writes: the state lines (nullptr: nowhere) and, with --print, each tape line
// as UTF-8 as it is printed (nullptr: not at all).
struct KeyScriptOutputs {
    std::ostream* state = nullptr;
    std::string state_name = "standard output";  // for a message
    std::ostream* tape = nullptr;                // standard output
};

// What lumokeys' command line asks for besides the script and its outputs: the print files'
// bounds, and the state file lumo.sta taken back at the start (--resume) and written at the
// end (--keep).
struct KeyScriptOptions {
    PrintFileBounds bounds;
    bool resume = false, keep = false;
};

// Runs lumokeys in the current folder: the script from `in`, state lines and tape lines to
// `to`, messages to `err`. Returns the exit status: 0 done, 1 start-up failed (the program
// also gives 1 when another calculator holds the folder), 2 unreadable script, 3 a dialog
// waited for input the script does not give, 4 a state or tape line could not be written, 5
// lines of lumo.prn or lumodbg.prn could not be written, or lumo.sta could not be read,
// written or removed (told on `err`).
int run_key_script(std::istream& in, const KeyScriptOutputs& to, std::ostream& err,
                   const KeyScriptOptions& options = {});

}  // namespace lumo
