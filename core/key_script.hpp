// The script language of lumokeys, and the driver that works the calculator from it.
//
//   +5x{sp}      key characters (glyphs of code page 437: ♦ ↨ ↑ ↓ £ ⌡ ÷ √), blank, empty
//   {pc 12}      characters into the PC keyboard buffer; {enter} {esc} {bs} {left} {right}
//                {up} {down} {ins} {del} {end} {home} the named keys. They wait there for
//                what reads the keyboard next: a dialog, a run (ESC), or an idle pass of a
//                {click}, which takes a key through the PC key table when it finds no press
//   {click 3 40} one press (and its release) through the mouse layer and the screen map;
//                {rclick} the right button
//   {limit 500}  the most steps entered in one run; {state} the state JSON line now
//
// White space outside braces separates nothing and is skipped.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace lumo {

struct Machine;
class HeadlessPlatform;

// A script that cannot be read; no std::exception, so no fault recovery swallows it.
struct ScriptError {
    std::string message;
};

struct ScriptItem {
    enum Kind { key, click, right_click, pc_keys, limit, state } kind = key;
    std::string text;      // key: the key character; pc_keys: one key per character
    bool one_key = false;  // pc_keys: text is one named key ("\r", "\0" + scan code)
    int row = 0, col = 0;
    long long number = 0;
};

class KeyScript {
  public:
    explicit KeyScript(std::string utf8) : text_(std::move(utf8)) {}
    // The next item, or nothing at the end; throws ScriptError.
    std::optional<ScriptItem> next();
    const std::optional<ScriptItem>& peek();

  private:
    std::optional<ScriptItem> parse();
    ScriptItem parse_braced(const std::string& body);
    std::string text_;
    std::size_t pos_ = 0;
    std::optional<ScriptItem> peeked_;
    bool has_peeked_ = false;
};

// The machine state as one line of JSON (texts as UTF-8).
std::string machine_state_json(const Machine& m, int beeps);

// Runs lumokeys in the current folder: the script from `in`, state lines to `out`, messages
// to `err`. Returns the exit status: 0 done, 1 start-up failed (the program also gives 1 when
// another calculator holds the folder), 2 unreadable script, 3 a
// dialog waited for input the script does not give, 4 a state line could not be written.
int run_key_script(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace lumo
