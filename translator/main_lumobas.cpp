// lumobas: translates a step listing into a QuickBASIC 4.5 program.
//
// On a terminal it shows its 80 x 25 screen; when standard input is not a terminal it reads
// each answer as a line of standard input and writes its screen texts as plain lines, so
// that scripts and tests can drive it.
#include <unistd.h>

#include <csignal>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "translator/lumobas_flow.hpp"
#include "translator/screen_sink.hpp"
#include "translator/text_files.hpp"

#ifdef LUMOBAS_TERMINAL
#include "platform/cp437.hpp"
#include "platform/terminal.hpp"

namespace {

struct Interrupted {};

// A DOS program leaves its last screen in place; leaving the terminal's screen mode would
// take it away, so its rows are written again on the normal screen.
void write_screen_rows(const lumo::Platform& p) {
    for (int row = 1; row <= lumo::screen_rows; ++row) {
        std::string text;
        for (int col = 1; col <= lumo::screen_cols; ++col)
            text += static_cast<char>(p.char_at(row, col));
        while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
        std::cout << lumo::cp437_to_utf8(text) << '\n';
    }
}

bool run_on_terminal(lumo::LumobasTrouble& trouble) {
    std::optional<lumo::TerminalPlatform> terminal;
    try {
        terminal.emplace();
    } catch (const std::exception&) {
        return false;  // no usable terminal: work on plain lines instead
    }
    terminal->on_signal = [](int) { throw Interrupted{}; };
    lumo::PlatformSink screen(*terminal);
    lumo::LumobasEnd end = lumo::LumobasEnd::screen_cleared;
    try {
        end = lumo::run_lumobas(screen, &trouble);
    } catch (const Interrupted&) {
    }
    terminal->close();
    if (end == lumo::LumobasEnd::screen_kept) write_screen_rows(*terminal);
    return true;
}

}  // namespace
#endif

// Said after the screen has gone, since a failure itself only beeps and clears it, and a
// missing file shows no more than "File non trovato !".
static void tell(const lumo::LumobasTrouble& trouble) {
    for (const auto& [file, output] : trouble.missing)
        std::cerr << "lumobas: " << file << " was not found: " << output << " was not written\n";
    if (!trouble.too_long.empty())
        std::cerr << "lumobas: " << trouble.too_long << " is longer than lumobas reads ("
                  << lumo::max_text_lines << " lines of " << lumo::max_text_line_bytes
                  << " bytes): nothing was translated\n";
    if (!trouble.not_written.empty())
        std::cerr << "lumobas: " << trouble.not_written << " cannot be written (" << trouble.reason
                  << "): nothing was translated\n";
}

int main() {
    // On the screen lumobas ends with exit status 0 whatever happens; on plain lines an output
    // that cannot be written, or an unexpected failure, ends it with 1. Either way what went
    // wrong is named. A reader of the screen lines that went away leaves the translation to
    // finish unseen, and a file-size limit fails the write like a full disk instead of
    // killing the program halfway.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    lumo::LumobasTrouble trouble;
    bool plain_lines = false;
    try {
#ifdef LUMOBAS_TERMINAL
        if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && run_on_terminal(trouble)) {
            tell(trouble);
            return 0;
        }
#endif
        plain_lines = true;
        lumo::PlainSink screen(std::cin, std::cout);
        lumo::run_lumobas(screen, &trouble);
        tell(trouble);
    } catch (const std::exception& e) {
        std::cerr << "lumobas: " << e.what() << '\n';
        return plain_lines ? 1 : 0;
    }
    return trouble.not_written.empty() ? 0 : 1;
}
