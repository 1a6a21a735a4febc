// Writing and reading one card file. A card is put down whole or not at all: it goes to a
// temporary file in schede/ that replaces the card only once it is complete and on disk, and
// the machine state changes only after the card was written or read to the end.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cards/card_format.hpp"
#include "cards/cards.hpp"
#include "platform/fault.hpp"
#include "platform/files.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

const char* const card_folder = "schede";

// What a reader can ever take from a card: 120 step lines, the marker line and six register
// lines. No line of a card is longer than a register's text, which is far below 4 KiB, so a
// line is kept up to that and the rest of it skipped. A card file is therefore read to at
// most 127 lines of 4 KiB (about half a megabyte held, however big or binary the file is);
// everything after them is never read, as the reading rules say of the lines they do not take.
constexpr std::size_t card_lines_read = 120 + 1 + 6;
constexpr std::size_t card_line_limit = 4096;
constexpr std::size_t read_chunk = 64 * 1024;

// The bounded text of a card file: its first lines, each cut to the line limit, with their
// line ends. False when the file could not be read.
bool bounded_card_text(std::FILE* f, std::string& text) {
    std::string chunk(read_chunk, '\0');
    std::size_t lines = 0, line_length = 0;
    while (lines < card_lines_read) {
        std::size_t got = std::fread(chunk.data(), 1, chunk.size(), f);
        for (std::size_t i = 0; i < got && lines < card_lines_read;) {
            const char* from = chunk.data() + i;
            const auto* line_end = static_cast<const char*>(std::memchr(from, '\n', got - i));
            std::size_t span = line_end ? static_cast<std::size_t>(line_end - from) : got - i;
            std::size_t keep = std::min(span, card_line_limit - line_length);
            text.append(from, keep);
            line_length += keep;
            i += span;
            if (line_end) text += '\n', ++lines, line_length = 0, ++i;
        }
        if (got < chunk.size()) return !std::ferror(f);
    }
    return true;
}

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
    m.step_pointer = m.second_half ? half_card_first_step : 1;
}

bool read_card(Machine& m, int number) {
    std::string name = card_file_name(number);
    std::FILE* f = open_for_reading(name);
    if (!f) {
        int error = errno;
        if (error == ENOENT && card_folder_exists()) return false;
        // A folder, a FIFO or a device in the card's place holds no card to read.
        bool no_file = error == EISDIR || error == not_a_regular_file;
        card_fault(name, no_file ? "cannot be read" : "cannot be opened", error);
    }
    std::string text;
    bool read = bounded_card_text(f, text);
    int error = errno;
    std::fclose(f);
    if (!read) card_fault(name, "cannot be read", error);
    std::FILE* card = ::fmemopen(text.data(), text.size(), "rb");
    if (!card) card_fault(name, "cannot be read", errno);
    // Read into a copy, so that a card that cannot be read to the end changes nothing.
    Machine next = m;
    CardReader in(card);
    take_card(next, in, m.second_half);
    std::fclose(card);
    m.steps = next.steps;
    program_memory_changed(m);
    m.highest_step = next.highest_step;
    m.long_program = next.long_program;
    m.reg = next.reg;
    m.step_pointer = next.step_pointer;
    return true;
}

}  // namespace lumo
