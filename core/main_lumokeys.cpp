// lumokeys: the calculator without a terminal, for tests, benchmarks and scripts. Reads a key
// script on standard input in its machine folder (the current one or the user's own) and
// writes the machine state as JSON; with --print, the tape's lines as they are printed.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "core/key_driver.hpp"
#include "platform/command_line.hpp"
#include "platform/folder_lock.hpp"
#include "platform/leftovers.hpp"
#include "platform/machine_folder.hpp"
#include "platform/process_files.hpp"

namespace {

const lumo::ProgramUsage usage{
    "lumokeys",
    "[OPTION]...",
    "The calculator without a terminal, for tests, benchmarks and scripts: reads a key script\n"
    "on standard input, in the same machine folder as lumosim, and writes the machine state\n"
    "as one line of JSON; with --print, the tape's lines instead, as they are printed.",
    {{"print", "", "each tape line on standard output (UTF-8) as it is printed, not the state"},
     {"state", "FILE", "the state lines to FILE (with --print, else they are not written)"},
     {"resume", "", "start from the machine kept in lumo.sta, then remove it"},
     {"keep", "", "keep the machine in lumo.sta when not switched off"},
     {"tape-limit", "SIZE", "bound of lumo.prn (64M; 0 none; or LUMO_TAPE_LIMIT)"},
     {"trace-limit", "SIZE", "bound of lumodbg.prn (256M; 0 none; or LUMO_TRACE_LIMIT)"}},
    "Exit status: 0 at the end of the script, 1 when the machine cannot start or FILE cannot\n"
    "be made, 2 for a command line or a script that cannot be read, 3 when a dialog waits for\n"
    "input the script does not give, 4 when the state or the tape could not be written, 5 when\n"
    "lines of lumo.prn or lumodbg.prn, or lumo.sta, could not be written. See lumokeys(1)."};

// The files the machine keeps open, the folder's lock and those it opens one at a time.
constexpr int open_files_needed = 16;

// All of standard input; false (errno set) when it cannot be read, such as a folder.
bool read_all_input(std::string& text) {
    char chunk[65536];
    for (;;) {
        ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        text.append(chunk, static_cast<std::size_t>(got));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything is opened: a closed standard file's number is taken by no card.
    int closed = lumo::reserve_standard_files();
    lumo::CommandLine line = lumo::read_command_line(argc, argv, usage, std::cout, std::cerr);
    if (line.answered) return line.status;
    // Named from where lumokeys was started, before it goes to its machine folder.
    const std::string state_path =
        line.has("state") ? std::filesystem::absolute(line.value("state")).string() : "";
    if (closed & lumo::standard_input_closed) {
        std::cerr << "lumokeys: the script cannot be read: standard input is closed\n";
        return 2;
    }
    if (std::string s = lumo::open_files_shortage(open_files_needed); !s.empty()) {
        std::cerr << "lumokeys: " << s << '\n';
        return 1;
    }
    lumo::KeyScriptOptions options{{}, line.has("resume"), line.has("keep")};
    if (!lumo::read_print_file_bounds(line, "lumokeys", std::cerr, options.bounds))
        return lumo::usage_status;
    // Past a file-size limit a write then fails (EFBIG) like a full disk, and the machine goes
    // on without that file, instead of being killed; a reader of the state that went away
    // fails the write too, and lumokeys ends with status 4 instead of dying of SIGPIPE.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    if (!lumo::enter_machine_folder("lumokeys", std::cerr)) return 1;
    lumo::FolderLock lock = lumo::lock_machine_folder();
    if (lock == lumo::FolderLock::held_by_another) {
        std::cerr << "lumokeys: " << lumo::folder_in_use_message() << '\n';
        return 1;
    }
    if (lock == lumo::FolderLock::taken) lumo::remove_leftover_temporaries(".");
    std::string script;
    if (!read_all_input(script)) {
        std::cerr << "lumokeys: the script cannot be read from standard input: "
                  << std::strerror(errno) << '\n';
        return 2;
    }
    lumo::KeyScriptOutputs to;
    std::ofstream state_file;
    if (line.has("state")) {
        state_file.open(state_path, std::ios::binary | std::ios::trunc);
        if (!state_file) {
            std::cerr << "lumokeys: cannot write the state to " << line.value("state") << '\n';
            return 1;
        }
        to.state = &state_file;
        to.state_name = line.value("state");
    } else if (!line.has("print")) {
        to.state = &std::cout;
    }
    if (line.has("print")) to.tape = &std::cout;
    std::istringstream in(std::move(script));
    return lumo::run_key_script(in, to, std::cerr, options);
}
