// Writing and reading one card file. A card is put down whole or not at all: it goes to a
// temporary file in schede/ that replaces the card only once it is complete and on disk, and
// the machine state changes only after the card was written or read to the end.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cards/card_format.hpp"
#include "cards/cards.hpp"
#include "platform/fault.hpp"
#include "screen/aux_screens.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

const char* const card_folder = "schede";

bool card_folder_exists() {
    struct stat st {};
    return ::stat(card_folder, &st) == 0 && S_ISDIR(st.st_mode);
}

[[noreturn]] void card_fault(const std::string& name, const std::string& what, int error) {
    if (error == ENOENT && !card_folder_exists())
        raise_machine_fault("card " + name + " " + what + ": the folder " + card_folder +
                            " is missing");
    raise_machine_fault("card " + name + " " + what + ": " + std::strerror(error));
}

}  // namespace

std::string card_file_name(int number) {
    return std::string(card_folder) + "/lumocard." + zero_pad(number, 3);
}

void write_card(Machine& m, int number) {
    std::string name = card_file_name(number);
    CardImage card = compose_card(m, m.second_half);
    if (!replace_file(name, card.bytes)) card_fault(name, "cannot be written", errno);
    m.highest_step = card.highest_step;
    m.long_program = card.long_program;
    m.step_pointer = m.second_half ? half_card_first_step : 1;
}

bool read_card(Machine& m, int number) {
    std::string name = card_file_name(number);
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) {
        int error = errno;
        if (error == ENOENT && card_folder_exists()) return false;
        card_fault(name, "cannot be opened", error);
    }
    // Read into a copy, so that a card that cannot be read to the end changes nothing.
    Machine next = m;
    CardReader in(f);
    take_card(next, in, m.second_half);
    bool failed = in.failed();
    int error = errno;
    std::fclose(f);
    if (failed) card_fault(name, "cannot be read", error);
    m.steps = next.steps;
    m.highest_step = next.highest_step;
    m.long_program = next.long_program;
    m.reg = next.reg;
    m.step_pointer = next.step_pointer;
    return true;
}

}  // namespace lumo
