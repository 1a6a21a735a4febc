// The script language of lumokeys, and the driver that works the calculator from it.
//
//   +5x{sp}      key characters (glyphs of code page 437: ♦ ↨ ↑ ↓ £ ⌡ ÷ √), blank, empty
//   {pc 12}      characters into the PC keyboard buffer; {enter} {esc} {bs} {left} {right}
//                {up} {down} {ins} {del} {end} {home} {pgup} {pgdn} the named keys. They
//                wait there for what reads the keyboard next: a dialog, a help page, a run
//                (ESC), or an idle pass of a {click}, which takes a key through the PC key
//                table when it finds no press
//   {click 3 40} one press (and its release) through the mouse layer and the screen map;
//                {rclick} the right button
//   {limit 500}  the most steps entered in one run; {state} the state JSON line now
//
// White space outside braces separates nothing and is skipped.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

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

// Where a key driver (core/key_driver.hpp) takes its items from, one at a time.
class ScriptItems {
  public:
    virtual ~ScriptItems() = default;
    // The next item, or nothing at the end; peek looks at it without taking it.
    virtual std::optional<ScriptItem> next() = 0;
    virtual const std::optional<ScriptItem>& peek() = 0;
};

class KeyScript : public ScriptItems {
  public:
    explicit KeyScript(std::string utf8) : text_(std::move(utf8)) {}
    // Both throw ScriptError for an item that cannot be read.
    std::optional<ScriptItem> next() override;
    const std::optional<ScriptItem>& peek() override;

  private:
    std::optional<ScriptItem> parse();
    ScriptItem parse_braced(const std::string& body);
    std::string text_;
    std::size_t pos_ = 0;
    std::optional<ScriptItem> peeked_;
    bool has_peeked_ = false;
};

// The first word of every braced item the script language has ("sp", "click", "home", ...),
// for the documents that list them.
std::vector<std::string> script_item_words();

// The machine state as one line of JSON (texts as UTF-8).
std::string machine_state_json(const Machine& m, int beeps);

}  // namespace lumo
