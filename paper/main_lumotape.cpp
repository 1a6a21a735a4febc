// lumotape: the paper tape of lumo.prn as UTF-8 text, a PDF, a PNG or an SVG.
//
//   lumotape                         the machine folder's tape as text on standard output
//   lumotape --output today.pdf      as A4 pages
//   lumotape --format png old.prn    another print file, as a picture on standard output
#include <unistd.h>

#include <csignal>
#include <deque>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "paper/output_file.hpp"
#include "paper/tape_drawing.hpp"
#include "paper/tape_format.hpp"
#include "paper/tape_text.hpp"
#include "platform/command_line.hpp"
#include "platform/files.hpp"
#include "platform/machine_folder.hpp"

namespace {

namespace fs = std::filesystem;

const lumo::ProgramUsage usage{
    "lumotape",
    "[OPTION]... [PRINT-FILE]",
    "Writes the calculator's paper tape, lumo.prn of the machine folder (or the print file\n"
    "named), as UTF-8 text, as A4 pages of PDF, or as a PNG or SVG picture of the roll: the\n"
    "tape's 28 characters a line, black on the paper's grey, the newest line last.",
    {{"format", "FORMAT", "pdf, png, svg or text (else from the output's name; text without one)"},
     {"output", "FILE", "where the tape goes (else standard output; - for it too)"}},
    "Exit status: 0 when the tape was written, 1 when the print file cannot be read or the\n"
    "tape cannot be written, 2 for a command line it cannot read. See lumotape(1).",
    1};

// The print file read when none is named: lumo.prn of the machine folder, by the same rules
// as the calculator's (the current folder when it holds the machine's files, else the user's).
std::optional<std::string> machine_print_file() {
    const lumo::MachineFiles tape_files = {{}, lumo::calculator_files.signs};
    fs::path folder =
        lumo::settle_machine_folder("lumotape", tape_files, "reading lumo.prn of", std::cerr);
    if (folder.empty()) return std::nullopt;
    return (folder / "lumo.prn").string();
}

bool write_text(std::FILE* in, lumo::OutputFile& out) {
    lumo::TapeTextConverter convert;
    std::string chunk(64 * 1024, '\0'), text;
    std::size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), in)) > 0) {
        text.clear();
        convert.convert(std::string_view(chunk.data(), got), text);
        if (!out.write(text.data(), text.size())) return false;
    }
    text.clear();
    convert.finish(text);
    return out.write(text.data(), text.size());
}

lumo::ByteSink sink_into(lumo::OutputFile& out) {
    return [&out](const unsigned char* bytes, std::size_t size) { return out.write(bytes, size); };
}

std::string write_pdf(lumo::TapeLineReader& in, lumo::OutputFile& out) {
    lumo::TapePdf pdf(sink_into(out));
    for (std::string line; in.next(line);) pdf.add_line(lumo::tape_line_utf8(line));
    return pdf.finish();
}

// A picture holds the newest lines up to its bound; how many it left out is said.
std::string write_picture(lumo::TapeFormat format, lumo::TapeLineReader& in,
                          lumo::OutputFile& out) {
    std::deque<std::string> newest;
    std::size_t total = 0;
    for (std::string line; in.next(line); ++total) {
        newest.push_back(lumo::tape_line_utf8(line));
        if (newest.size() > lumo::TapeGeometry::picture_lines) newest.pop_front();
    }
    if (total > newest.size())
        std::cerr << "lumotape: the picture holds the newest " << newest.size() << " of the "
                  << total << " lines (the text and the PDF hold them all)\n";
    return lumo::draw_tape_picture(format, {newest.begin(), newest.end()}, sink_into(out));
}

int refused(const std::string& why) {
    std::cerr << "lumotape: " << why << "\nTry 'lumotape --help' for more information.\n";
    return lumo::usage_status;
}

}  // namespace

int main(int argc, char** argv) {
    lumo::CommandLine line = lumo::read_command_line(argc, argv, usage, std::cout, std::cerr);
    if (line.answered) return line.status;
    // Past a file-size limit the write fails like a full disk (said, the old file kept). A
    // reader of standard output that went away (lumotape | head) ends it quietly, as cat.
    std::signal(SIGXFSZ, SIG_IGN);
    const lumo::TapeDestination to =
        lumo::tape_destination(line.value("format"), line.value("output"));
    if (!to.error.empty()) return refused(to.error);
    if (to.format != lumo::TapeFormat::text && to.output.empty() && isatty(STDOUT_FILENO))
        return refused("a picture or a PDF is not for the terminal: name an --output");

    std::optional<std::string> print_file =
        line.operands.empty() ? machine_print_file() : std::optional<std::string>(line.operands[0]);
    if (!print_file) return 1;
    std::FILE* in = lumo::open_for_reading(*print_file);
    if (!in) {
        std::cerr << "lumotape: cannot read " << *print_file << ": " << lumo::file_error_text(errno)
                  << (errno == ENOENT ? " (nothing has been printed there yet)" : "") << '\n';
        return 1;
    }
    if (to.format != lumo::TapeFormat::text && !lumo::tape_face_problem().empty()) {
        std::cerr << "lumotape: " << lumo::tape_face_problem() << '\n';
        std::fclose(in);
        return 1;
    }
    lumo::OutputFile out(to.output);
    std::string problem = out.problem();
    if (problem.empty()) {
        lumo::TapeLineReader lines(in);
        if (to.format == lumo::TapeFormat::text) {
            write_text(in, out);
        } else if (to.format == lumo::TapeFormat::pdf) {
            problem = write_pdf(lines, out);
        } else {
            problem = write_picture(to.format, lines, out);
        }
        if (std::ferror(in)) problem = "cannot read " + *print_file + " to its end";
        // A write that failed says why better than cairo does.
        if (!out.problem().empty()) problem = out.problem();
        if (problem.empty()) problem = out.complete();
    }
    std::fclose(in);
    if (problem.empty()) return 0;
    std::cerr << "lumotape: " << problem << (to.output.empty() ? "" : ": nothing was written")
              << '\n';
    return 1;
}
