// lumokeys: the calculator without a terminal, for tests, benchmarks and scripts. Reads a key
// script on standard input in its machine folder (the current one or the user's own) and
// writes the machine state as JSON; with --print, the tape's lines as they are printed.
#include <csignal>
#include <fstream>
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
    "as one line of JSON; with --print, the tape's lines instead, as they are printed.",
    {{"print", "", "each tape line on standard output (UTF-8) as it is printed, not the state"},
     {"state", "FILE", "the state lines to FILE (with --print, else they are not written)"}},
    "Exit status: 0 at the end of the script, 1 when the machine cannot start or FILE cannot\n"
    "be made, 2 for a command line or a script that cannot be read, 3 when a dialog waits for\n"
    "input the script does not give, 4 when the state or the tape could not be written. See\n"
    "lumokeys(1)."};

}  // namespace

int main(int argc, char** argv) {
    lumo::CommandLine line = lumo::read_command_line(argc, argv, usage, std::cout, std::cerr);
    if (line.answered) return line.status;
    // Past a file-size limit a write then fails (EFBIG) like a full disk, and the machine goes
    // on without that file, instead of being killed.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!lumo::enter_machine_folder("lumokeys", std::cerr)) return 1;
    if (lumo::lock_machine_folder() == lumo::FolderLock::held_by_another) {
        std::cerr << "lumokeys: " << lumo::folder_in_use_message() << '\n';
        return 1;
    }
    lumo::KeyScriptOutputs to;
    std::ofstream state_file;
    if (line.has("state")) {
        state_file.open(line.value("state"), std::ios::binary | std::ios::trunc);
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
    return lumo::run_key_script(std::cin, to, std::cerr);
}
