// The machine told in lines of text, for a back end without its picture (lumosim --text):
// one line per event, in the order they happen. The lines come from the events the machine
// gives (every tape line as it is put on the tape, each picture loaded) and from what changed
// in the machine record and on its screen since the report last looked: the switches, the
// decimal setting, the error light, a run's start and stop, a help page, the memory screen or
// the card dialog opened, changed or closed. Texts are UTF-8; the machine's own are Italian,
// the report's are Italian with English beside them when the language is English.
//
//   TextReport report(m, user_language(), [&](const std::string& line) { write(line); });
//   pf.events = &report;             // tape lines and pictures as they come
//   report.tell_start();             // once the machine is on
//   ... after each key, each pass of a run and before every wait: report.tell_changes(), the
//       fields a run owes drawn first (Platform::before_frame) except on a run's own passes;
//   ... every PC key read: if (report.key_read(key)) the key was the report's ("=") ...
//   report.tell_end();               // once it is switched off
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/machine.hpp"
#include "platform/language.hpp"
#include "platform/platform.hpp"

namespace lumo {

// The PC key that reads the registers aloud: not a key of the machine, so it takes nothing
// from it.
inline constexpr char read_registers_key = '=';

class TextReport : public MachineEvents {
  public:
    using Sink = std::function<void(const std::string& utf8_line)>;
    TextReport(Machine& m, Language language, Sink sink);

    // The machine is on: its decimal setting and switches, and the keys that help.
    void tell_start();
    // Whatever changed since the last look, a line each. Cheap while a program runs: only
    // its end is looked for then.
    void tell_changes();
    // A PC key read by the machine. While the machine waits on its main screen, "=" reads
    // the registers that are not zero and is taken (true); a command key is named before it
    // works.
    bool key_read(const std::string& pc_key);
    // The machine is switched off.
    // The last line: switched off, or left (a signal, a closed terminal, the end of the keys)
    // with the machine kept for the next start.
    void tell_end(bool switched_off);

    // The lines of "=": the registers that are not zero (name and text), then the timer.
    std::vector<std::string> register_lines() const;
    // A text of the report in the language: the Italian, and the English beside it.
    std::string words(const char* italian, const char* english) const;

    void tape_line(std::string_view cp437, bool entry) override;
    void picture_loaded(const std::string& file) override;

  private:
    enum class Shown { machine, help_page, memory_screen, dialog, other };

    Machine& m_;
    Language language_;
    Sink sink_;
    // As last told.
    std::string record_, program_, lock_;
    int decimal_setting_ = 0;
    bool error_light_ = false, running_ = false;
    Shown shown_ = Shown::machine;
    std::string shown_name_;    // what "fine:" names when the screen closes
    std::string picture_;       // a picture loaded since the last look, "" for none
    std::string dialog_text_;   // the dialog box's rows as last told
    std::string last_command_;  // the command key named last
    bool started_ = false;

    void say(const std::string& line) const { sink_(line); }
    void tell_machine_changes();
    void tell_screen_changes();
    void tell_picture(const std::string& file);
    void tell_help_page();
    void tell_memory_screen();
    void tell_dialog();
    bool error_light_bright() const;
    bool ready_light_bright() const;
    std::string error_text(int code) const;
};

}  // namespace lumo
