// lumokeys: the calculator without a terminal, for tests, benchmarks and scripts. Reads a key
// script on standard input in its machine folder (the current one or the user's own) and
// writes the machine state as JSON.
#include <csignal>
#include <iostream>

#include "core/key_driver.hpp"
#include "platform/command_line.hpp"
#include "platform/folder_lock.hpp"
#include "platform/machine_folder.hpp"

namespace {

const lumo::ProgramUsage usage{
    "lumokeys",
    "[OPTION]...",
    "The calculator without a terminal, for tests, benchmarks and scripts: reads a key script\n"
    "on standard input, in the same machine folder as lumosim, and writes the machine state\n"
    "as one line of JSON.",
    {{"resume", "", "start from the machine kept in lumo.sta, then remove it"},
     {"keep", "", "keep the machine in lumo.sta when not switched off"},
     {"tape-limit", "SIZE", "bound of lumo.prn (64M; 0 none; or LUMO_TAPE_LIMIT)"},
     {"trace-limit", "SIZE", "bound of lumodbg.prn (256M; 0 none; or LUMO_TRACE_LIMIT)"}},
    "Exit status: 0 at the end of the script, 1 when the machine cannot start, 2 for a\n"
    "command line or a script that cannot be read, 3 when a dialog waits for input the script\n"
    "does not give, 4 when the state could not be written, 5 when lines of lumo.prn or\n"
    "lumodbg.prn, or lumo.sta, could not be written. See lumokeys(1)."};

}  // namespace

int main(int argc, char** argv) {
    lumo::CommandLine line = lumo::read_command_line(argc, argv, usage, std::cout, std::cerr);
    if (line.answered) return line.status;
    lumo::KeyScriptOptions options{{}, line.has("resume"), line.has("keep")};
    if (!lumo::read_print_file_bounds(line, "lumokeys", std::cerr, options.bounds))
        return lumo::usage_status;
    // Past a file-size limit a write then fails (EFBIG) like a full disk, and the machine goes
    // on without that file, instead of being killed.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!lumo::enter_machine_folder("lumokeys", std::cerr)) return 1;
    if (lumo::lock_machine_folder() == lumo::FolderLock::held_by_another) {
        std::cerr << "lumokeys: " << lumo::folder_in_use_message() << '\n';
        return 1;
    }
    return lumo::run_key_script(std::cin, std::cout, std::cerr, options);
}
