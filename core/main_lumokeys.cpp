// lumokeys: the calculator without a terminal, for tests, benchmarks and scripts. Reads a key
// script on standard input in its machine folder (the current one or the user's own) and
// writes the machine state as JSON.
#include <csignal>
#include <iostream>

#include "core/key_driver.hpp"
#include "platform/folder_lock.hpp"
#include "platform/machine_folder.hpp"

int main() {
    // Past a file-size limit a write then fails (EFBIG) like a full disk, and the machine goes
    // on without that file, instead of being killed.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!lumo::enter_machine_folder("lumokeys", std::cerr)) return 1;
    if (lumo::lock_machine_folder() == lumo::FolderLock::held_by_another) {
        std::cerr << "lumokeys: " << lumo::folder_in_use_message() << '\n';
        return 1;
    }
    return lumo::run_key_script(std::cin, std::cout, std::cerr);
}
