// lumokeys: the calculator without a terminal, for tests, benchmarks and scripts. Reads a key
// script on standard input in the current folder and writes the machine state as JSON.
#include <iostream>

#include "core/key_script.hpp"

int main() {
    return lumo::run_key_script(std::cin, std::cout, std::cerr);
}
