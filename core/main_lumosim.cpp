// lumosim: the calculator in the terminal, worked with the mouse and the PC keyboard (the
// keyboard alone where the terminal reports no mouse), or with --text (and on a terminal that
// cannot show the picture) as lines of text for screen readers and braille displays. Runs in
// the machine folder (lumo.inf, lumo.asc, schermi/, schede/), the current one or the user's
// own (platform/machine_folder.hpp); lumo.prn and lumodbg.prn are appended there.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "core/core.hpp"
#include "core/text_report.hpp"
#include "platform/command_line.hpp"
#include "platform/folder_lock.hpp"
#include "platform/machine_folder.hpp"
#include "terminal/terminal.hpp"
#include "terminal/text_mode.hpp"

namespace {

// Thrown from the back end when SIGINT, SIGTERM or SIGHUP arrives; no std::exception, so it
// passes the fault recovery and ends the loop.
struct StopSignal {
    int signal;
};

// Said once the terminal is the shell's again: what was not written, and why.
void report_files(const lumo::Machine& m) {
    for (const std::string& note : m.print_file_notes) std::cerr << "lumosim: " << note << '\n';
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
      "the machine as lines of text, for screen readers and braille displays (TERM=dumb too)"}},
    "Exit status: 0 once the machine is switched off or stopped by a signal, 1 when it\n"
    "cannot start, 2 for a command line it cannot read. See lumosim(1)."};

// A terminal that can show lines but no picture (Emacs' shell, a serial line): the machine
// runs as lines of text there, which is what such a terminal can show.
bool terminal_shows_no_picture() {
    const char* term = std::getenv("TERM");
    return term != nullptr && std::strcmp(term, "dumb") == 0;
}

// The machine as lines of text: keys one at a time, a line for each thing that happens.
void run_as_text(lumo::Machine& m) {
    lumo::TextPlatform text;
    lumo::TextReport report(m, lumo::user_language(),
                            [&text](const std::string& line) { text.write_line(line); });
    text.events = &report;
    text.beep_line = report.words("bip", "beep");
    text.on_present = [&report] { report.tell_changes(); };
    text.on_key = [&report](const std::string& key) { return report.key_read(key); };
    text.on_signal = [](int signal) { throw StopSignal{signal}; };
    try {
        lumo::start_up(m, text);
        report.tell_start();
        lumo::main_loop(m);
    } catch (const StopSignal&) {
        // As in screen mode: a signal or the end of the input ends it as the key "O" does.
        if (!m.ended) {
            text.on_signal = [](int) {};
            lumo::shut_down(m, lumo::ShutdownWay::key_o);
        }
    }
    report.tell_end();
    text.events = nullptr;
    text.close();
}

}  // namespace

int main(int argc, char** argv) {
    lumo::CommandLine line = lumo::read_command_line(argc, argv, usage, std::cout, std::cerr);
    if (line.answered) return line.status;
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
    if (lumo::lock_machine_folder() == lumo::FolderLock::held_by_another) {
        std::cerr << "lumosim: " << lumo::folder_in_use_message() << '\n';
        return 1;
    }
    lumo::Machine m;
    if (as_text) {
        try {
            run_as_text(m);
        } catch (const std::exception& e) {
            lumo::close_print_files(m);
            std::cerr << "lumosim: " << e.what() << '\n';
            return 1;
        }
        report_files(m);
        return 0;
    }
    try {
        lumo::TerminalPlatform term;
        term.on_signal = [](int signal) { throw StopSignal{signal}; };
        try {
            lumo::start_up(m, term);
            lumo::main_loop(m);
        } catch (const StopSignal&) {
            // A signal ends the program as the key "O" does: files flushed, settings kept.
            if (!m.ended) {
                term.on_signal = [](int) {};
                lumo::shut_down(m, lumo::ShutdownWay::key_o);
            }
        }
        term.close();
    } catch (const std::exception& e) {
        lumo::close_print_files(m);
        std::cerr << "lumosim: " << e.what() << '\n';
        return 1;
    }
    report_files(m);
    return 0;
}
