// lumobas: translates a step listing into a QuickBASIC 4.5 program.
//
// With a listing named on the command line it translates that one without a question, its
// screen's texts as plain lines on standard error. Otherwise it asks: on a terminal on its
// 80 x 25 screen; when standard input is not a terminal it reads each answer as a line of
// standard input and writes its screen texts as plain lines, so that scripts and tests can
// drive it.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "core/machine.hpp"
#include "platform/command_line.hpp"
#include "platform/cp437.hpp"
#include "platform/file_lines.hpp"
#include "platform/files.hpp"
#include "platform/machine_folder.hpp"
#include "screen/aux_screens.hpp"
#include "terminal/terminal.hpp"
#include "translator/listing.hpp"
#include "translator/lumobas_flow.hpp"
#include "translator/screen_sink.hpp"
#include "translator/text_files.hpp"

namespace {

struct Interrupted {};

// Standard output for the plain lines, remembering why its first write failed: std::cout
// forgets it, and a full disk is then no different from a success.
class StandardOutput : public std::streambuf {
  public:
    int error = 0;

  protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        char ch = traits_type::to_char_type(c);
        return put(&ch, 1) ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        return put(s, static_cast<std::size_t>(n)) ? n : 0;
    }

  private:
    bool put(const char* s, std::size_t n) {
        if (error != 0) return false;
        if (lumo::write_all(STDOUT_FILENO, std::string_view(s, n))) return true;
        error = errno ? errno : EIO;
        return false;
    }
};

// A DOS program leaves its last screen in place; leaving the terminal's screen mode would
// take it away, so its rows are written again on the normal screen. Twenty-five line ends
// would scroll the title row off a terminal of 25 rows: blank rows at the bottom are left
// out, and the last row, when it holds text, ends without one.
void write_screen_rows(const lumo::Platform& p) {
    std::vector<std::string> rows;
    for (int row = 1; row <= lumo::screen_rows; ++row) {
        std::string text;
        for (int col = 1; col <= lumo::screen_cols; ++col)
            text += static_cast<char>(p.char_at(row, col));
        while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
        rows.push_back(lumo::cp437_to_utf8(text));
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    for (std::size_t i = 0; i < rows.size(); ++i)
        std::cout << rows[i] << (i + 1 < static_cast<std::size_t>(lumo::screen_rows) ? "\n" : "");
    std::cout << std::flush;
}

bool run_on_terminal(lumo::LumobasTrouble& trouble, const std::string& folder,
                     const lumo::LumobasOptions& options) {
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
        end = lumo::run_lumobas(screen, &trouble, folder, options);
    } catch (const Interrupted&) {
    }
    terminal->close();
    if (end == lumo::LumobasEnd::screen_kept) write_screen_rows(*terminal);
    return true;
}

}  // namespace

// Said after the screen has gone, since a failure itself only beeps and clears it, and a
// missing file shows no more than "File non trovato !".
static void tell(const lumo::LumobasTrouble& trouble) {
    for (const auto& [file, output] : trouble.missing)
        std::cerr << "lumobas: " << file << " was not found: " << output << " was not written\n";
    if (!trouble.too_long.empty())
        std::cerr << "lumobas: " << trouble.too_long << " is longer than lumobas reads ("
                  << lumo::max_text_lines << " lines of " << lumo::max_text_line_bytes
                  << " bytes, from a file of at most "
                  << lumo::byte_size_text(lumo::max_text_file_bytes)
                  << "): nothing was translated\n";
    if (!trouble.not_written.empty())
        std::cerr << "lumobas: " << trouble.not_written << " cannot be written (" << trouble.reason
                  << "): nothing was translated\n";
    if (!trouble.refused.empty())
        std::cerr << "lumobas: " << trouble.refused << ": nothing was translated\n";
}

// The folder of lumo.tbl and the libraries: "" for the current one, or the user's machine
// folder when the current one holds none of them. The listing is always found from here.
static std::optional<std::string> translator_folder() {
    std::filesystem::path folder = lumo::settle_machine_folder(
        "lumobas", lumo::translator_files, "taking lumo.tbl and the libraries from", std::cerr);
    if (folder.empty()) return std::nullopt;
    std::error_code ec;
    if (std::filesystem::equivalent(folder, std::filesystem::current_path(ec), ec)) return "";
    return folder.string();
}

static const lumo::ProgramUsage usage{
    "lumobas",
    "[OPTION]... [LISTING [OUTPUT]]",
    "Translates a step listing of the calculator (a card of schede/ too) into a QuickBASIC\n"
    "4.5 program. With LISTING, translates it without a question into OUTPUT, or into the\n"
    "listing's name cut before its first \".\" and \".BAS\"; its messages go to standard\n"
    "error. Without, asks for the listing's name on its screen (or, when standard input is no\n"
    "terminal, as a line of standard input).",
    {{"decimals", "N", "the decimal setting the program starts with, 0 to 15 (else lumo.inf's)"},
     {"after", "CARD", "a half card's program as read after this full card (steps 1 to 71)"}},
    "Exit status: 0 when the program was written with every line translated (asked on the\n"
    "screen: whatever happens); 1 when a LISTING could not be translated whole (a file missing\n"
    "or too long, lines not translated, the program not written), when the answers on plain\n"
    "lines cannot be written (a full disk; a reader that went away is no failure), or when\n"
    "lumobas cannot start; 2 for a command line it cannot read. See lumobas(1).",
    2};

// The setting of --decimals, a whole number from 0 to 15; nothing (said) for any other text.
static std::optional<int> decimals_given(const std::string& text) {
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != text.npos ||
        std::stoi(text) > 15) {
        std::cerr << "lumobas: --decimals takes a whole number from 0 to 15, not \"" << text
                  << "\"\nTry 'lumobas --help' for more information.\n";
        return std::nullopt;
    }
    return std::stoi(text);
}

// The setting the program starts with: --decimals, else lumo.inf of the machine folder read
// as the calculator reads it, else the calculator's own 2.
static lumo::LumobasOptions options_of(const lumo::CommandLine& line, const std::string& folder) {
    std::optional<int> inf_setting;
    const std::string settings = (std::filesystem::path(folder) / "lumo.inf").string();
    if (std::FILE* f = lumo::open_for_reading(settings)) {
        std::fclose(f);
        lumo::Machine m;
        lumo::read_settings(m, settings);
        inf_setting = m.decimal_setting;
    }
    lumo::LumobasOptions options = lumo::options_from_settings_file(inf_setting);
    if (line.has("decimals")) {
        options.decimal_setting = *decimals_given(line.value("decimals"));
        options.setting_source = "given with --decimals";
    }
    options.after_card = line.value("after");
    return options;
}

// The listing named on the command line: the screen's texts on standard error, and exit
// status 0 only for a program written with every line translated.
static int translate_on_command_line(const lumo::CommandLine& line, const std::string& folder,
                                     const lumo::LumobasOptions& options) {
    const std::string& listing = line.operands[0];
    const std::string output = line.operands.size() > 1 ? line.operands[1] : "";
    std::istringstream no_answers;
    lumo::PlainSink screen(no_answers, std::cerr);
    lumo::LumobasTrouble trouble;
    lumo::Translated result = lumo::Translated::not_written;
    try {
        result = lumo::translate_named(listing, output, screen, trouble, folder, options);
    } catch (const std::exception& e) {
        std::cerr << "lumobas: " << e.what() << '\n';
        return 1;
    }
    tell(trouble);
    const std::string written = output.empty() ? lumo::output_name(listing) : output;
    if (result == lumo::Translated::whole) std::cerr << "lumobas: " << written << " written\n";
    if (result == lumo::Translated::with_errors)
        std::cerr << "lumobas: " << written << " written, with lines it could not translate\n";
    return result == lumo::Translated::whole ? 0 : 1;
}

int main(int argc, char** argv) {
    lumo::CommandLine line = lumo::read_command_line(argc, argv, usage, std::cout, std::cerr);
    if (line.answered) return line.status;
    if (line.has("decimals") && !decimals_given(line.value("decimals"))) return lumo::usage_status;
    // On the screen lumobas ends with exit status 0 whatever happens; on plain lines an output
    // that cannot be written, or an unexpected failure, ends it with 1. Either way what went
    // wrong is named. A reader of the screen lines that went away leaves the translation to
    // finish unseen, and a file-size limit fails the write like a full disk instead of
    // killing the program halfway.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    // A folder that holds some of the translator's files but not all is refused before the
    // screen (exit status 1).
    auto folder = translator_folder();
    if (!folder) return 1;
    const lumo::LumobasOptions options = options_of(line, folder->empty() ? "." : *folder);
    if (!line.operands.empty()) return translate_on_command_line(line, *folder, options);
    lumo::LumobasTrouble trouble;
    bool plain_lines = false;
    try {
        if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) &&
            run_on_terminal(trouble, *folder, options)) {
            tell(trouble);
            return 0;
        }
        plain_lines = true;
        StandardOutput output;
        std::ostream out(&output);
        lumo::PlainSink screen(std::cin, out);
        lumo::run_lumobas(screen, &trouble, *folder, options);
        tell(trouble);
        // A reader that went away chose to read no more; anything else lost the lines.
        if (output.error != 0 && output.error != EPIPE) {
            std::cerr << "lumobas: the screen lines could not be written to standard output: "
                      << std::strerror(output.error) << '\n';
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "lumobas: " << e.what() << '\n';
        return plain_lines ? 1 : 0;
    }
    return trouble.not_written.empty() ? 0 : 1;
}
