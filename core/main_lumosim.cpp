// lumosim: the calculator in the terminal, worked with the mouse and the PC keyboard (the
// keyboard alone where the terminal reports no mouse), or with --text (and on a terminal that
// cannot show the picture) as lines of text for screen readers and braille displays. Runs in
// the machine folder (lumo.inf, lumo.asc, schermi/, schede/), the current one or the user's
// own (platform/machine_folder.hpp); lumo.prn and lumodbg.prn are appended there.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>

#include "core/core.hpp"
#include "core/machine_keeping.hpp"
#include "core/print_file_bounds.hpp"
#include "core/text_report.hpp"
#include "platform/command_line.hpp"
#include "platform/folder_lock.hpp"
#include "platform/leftovers.hpp"
#include "platform/machine_folder.hpp"
#include "platform/process_files.hpp"
#include "terminal/terminal.hpp"
#include "terminal/text_mode.hpp"

namespace {

// Thrown from the back end when SIGINT, SIGTERM, SIGHUP or another stop signal arrives; no
// std::exception, so it passes the fault recovery and ends the loop.
struct StopSignal {
    int signal;
};

// Said once the terminal is the shell's again: what was not written, and why.
void report_files(const lumo::Machine& m) {
    for (const std::string& note : m.print_file_notes) std::cerr << "lumosim: " << note << '\n';
    for (const std::string& note : m.card_notes) std::cerr << "lumosim: " << note << '\n';
    for (const std::string& note : lumo::print_file_losses(m))
        std::cerr << "lumosim: " << note << '\n';
    if (m.settings_errno != 0)
        std::cerr << "lumosim: the settings could not be saved to lumo.inf: "
                  << std::strerror(m.settings_errno) << '\n';
}

const lumo::ProgramUsage usage{
    "lumosim",
    "[OPTION]...",
    "The calculator in the terminal, worked with the mouse and the PC keyboard. It works in\n"
    "the machine folder: the current one when it holds the machine's files, otherwise\n"
    "${XDG_DATA_HOME:-~/.local/share}/lumo, made from the installed template.",
    {{"text", "",
      "the machine as lines of text, for screen readers and braille displays (TERM=dumb too)"},
     {"fresh", "", "start with the machine cleared, leaving lumo.sta as it is"},
     {"tape-limit", "SIZE", "bound of lumo.prn (64M; 0 none; or LUMO_TAPE_LIMIT)"},
     {"trace-limit", "SIZE", "bound of lumodbg.prn (256M; 0 none; or LUMO_TRACE_LIMIT)"}},
    "Exit status: 0 once the machine is switched off or stopped by a signal, 1 when it\n"
    "cannot start, 2 for a command line it cannot read. See lumosim(1)."};

// A terminal that can show lines but no picture (Emacs' shell, a serial line): the machine
// runs as lines of text there, which is what such a terminal can show.
bool terminal_shows_no_picture() {
    const char* term = std::getenv("TERM");
    return term != nullptr && std::strcmp(term, "dumb") == 0;
}

// One session on a back end: start-up, the machine taken back from lumo.sta, the main loop.
// A switch-off clears the machine; a signal (or the end of the text mode's input) ends it as
// the key "O" does but keeps it for the next start, and so does a fault that ends the program.
// True for a switch-off.
template <class BackEnd>
bool run_session(lumo::Machine& m, BackEnd& back_end, lumo::MachineKeeping& keeping,
                 const std::function<void()>& started = {}) {
    back_end.on_signal = [](int signal) { throw StopSignal{signal}; };
    try {
        lumo::start_up(m, back_end);
        lumo::take_machine_back(m, keeping);
        if (started) started();
        lumo::main_loop(m);
        lumo::keep_machine(m, keeping);  // switched off: nothing is kept
        return true;
    } catch (const StopSignal&) {
        if (m.ended) return true;
        back_end.on_signal = [](int) {};
        lumo::keep_machine(m, keeping);
        lumo::shut_down(m, lumo::ShutdownWay::key_o);
        return false;
    } catch (const std::exception&) {
        lumo::keep_machine(m, keeping);  // the back end still here
        throw;
    }
}

// The machine as lines of text: keys one at a time, a line for each thing that happens.
void run_as_text(lumo::Machine& m, lumo::MachineKeeping& keeping) {
    lumo::TextPlatform text;
    lumo::TextReport report(m, lumo::user_language(),
                            [&text](const std::string& line) { text.write_line(line); });
    text.events = &report;
    text.beep_line = report.words("bip", "beep");
    text.on_present = [&report] { report.tell_changes(); };
    text.on_key = [&report](const std::string& key) { return report.key_read(key); };
    bool switched_off = run_session(m, text, keeping, [&report] { report.tell_start(); });
    report.tell_end(switched_off);
    text.events = nullptr;
    text.close();
}

void run_on_screen(lumo::Machine& m, lumo::MachineKeeping& keeping) {
    lumo::TerminalPlatform term;
    run_session(m, term, keeping);
    term.close();
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything is opened: a closed standard file's number is taken by no card.
    lumo::reserve_standard_files();
    lumo::CommandLine line = lumo::read_command_line(argc, argv, usage, std::cout, std::cerr);
    if (line.answered) return line.status;
    // The terminal, the files kept open, the folder's lock, the editor's pipes and copies.
    if (std::string s = lumo::open_files_shortage(16); !s.empty()) {
        std::cerr << "lumosim: " << s << '\n';
        return 1;
    }
    lumo::PrintFileBounds bounds;
    if (!lumo::read_print_file_bounds(line, "lumosim", std::cerr, bounds))
        return lumo::usage_status;
    bool as_text = line.has("text") || terminal_shows_no_picture();
    if (as_text && !line.has("text"))
        std::cerr << "lumosim: TERM=dumb shows no picture: the machine runs as lines of text, "
                     "as with --text\n";
    if (!lumo::enter_machine_folder("lumosim", std::cerr)) return 1;
    if (std::string unknown = as_text ? "" : lumo::TerminalPlatform::unknown_terminal_type();
        !unknown.empty()) {
        std::cerr << "lumosim: " << unknown << '\n';
        return 1;
    }
    lumo::FolderLock lock = lumo::lock_machine_folder();
    if (lock == lumo::FolderLock::held_by_another) {
        std::cerr << "lumosim: " << lumo::folder_in_use_message() << '\n';
        return 1;
    }
    if (lock == lumo::FolderLock::taken) lumo::remove_leftover_temporaries(".");
    lumo::Machine m;
    lumo::set_print_file_bounds(m, bounds);
    lumo::MachineKeeping keeping{!line.has("fresh"), true};
    try {
        if (as_text)
            run_as_text(m, keeping);
        else
            run_on_screen(m, keeping);
    } catch (const std::exception& e) {
        lumo::close_print_files(m);
        std::cerr << "lumosim: " << e.what() << '\n';
        lumo::tell_machine_keeping(keeping, "lumosim", std::cerr);
        return 1;
    }
    report_files(m);
    lumo::tell_machine_keeping(keeping, "lumosim", std::cerr);
    return 0;
}
