// Writing and reading one card file. A card is put down whole or not at all: it goes to a
// temporary file in schede/ that replaces the card only once it is complete and on disk, and
// the machine state changes only after the card was written or read to the end.
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "cards/card_format.hpp"
#include "cards/cards.hpp"
#include "platform/fault.hpp"
#include "platform/file_lines.hpp"
#include "platform/files.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

const char* const card_folder = "schede";

// What a reader can ever take from a card: 120 step lines, the marker line and six register
// lines. No line of a card is longer than a register's text, which is far below 4 KiB, so a
// line is kept up to that and the rest of it skipped; a card file of more than 1 MiB (a card
// of 120 steps has well under 1 KiB) is refused unread. A card file is therefore read to at
// most 127 lines of 4 KiB, in the time of 1 MiB at most; everything after those lines is
// never read, as the reading rules say of the lines they do not take.
constexpr LineBounds card_bounds{step_count + 1 + 6, 4096, 1024 * 1024};

bool card_folder_exists() {
    struct stat st {};
    return ::stat(card_folder, &st) == 0 && S_ISDIR(st.st_mode);
}

[[noreturn]] void card_fault(const std::string& name, const std::string& what, int error) {
    if (error == ENOENT && !card_folder_exists())
        raise_machine_fault("card " + name + " " + what + ": the folder " + card_folder +
                            " is missing");
    raise_machine_fault("card " + name + " " + what + ": " + file_error_text(error));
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
    m.step_pointer = m.second_half ? second_half_first_step : 1;
}

bool read_card(Machine& m, int number) {
    std::string name = card_file_name(number);
    FileLines read = read_file_lines(name, card_bounds);
    switch (read.outcome) {
        case FileLines::Outcome::read:
            break;
        case FileLines::Outcome::not_opened: {
            if (read.error == ENOENT && card_folder_exists()) return false;
            // A folder, a FIFO or a device in the card's place holds no card to read.
            bool no_file = read.error == EISDIR || read.error == not_a_regular_file;
            card_fault(name, no_file ? "cannot be read" : "cannot be opened", read.error);
        }
        case FileLines::Outcome::too_big:
            raise_machine_fault("card " + name + " is not read: it has " +
                                std::to_string(read.size) + " bytes, more than the " +
                                byte_size_text(card_bounds.file_bytes) + " a card may have");
        case FileLines::Outcome::failed:
            card_fault(name, "cannot be read", read.error);
    }
    // Taken apart whole before the machine changes, so that a card that cannot be read to the
    // end changes nothing.
    put_card(m, take_card(read.lines, m.second_half));
    return true;
}

}  // namespace lumo
