#include "translator/lumobas_flow.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.hpp"

#include "translator/constants.hpp"
#include "translator/listing.hpp"
#include "translator/text_files.hpp"
#include "translator/translate.hpp"

namespace lumo {

namespace {

const char* const table_file = "lumo.tbl";
const char* const head_file = "lumolib.001";
const char* const tail_file = "lumolib.002";

// A file of the translator's own: in the current folder, or in the one given.
std::string own_file(const std::string& folder, const char* name) {
    return folder.empty() ? name : (std::filesystem::path(folder) / name).string();
}

enum class Attempt { done, failed, ask_again };

// Reads a whole file, or names it in `too_long` when the reading bounds left part of it out.
std::optional<std::vector<std::string>> read_whole(const std::string& path, std::string& too_long) {
    bool cut = false;
    auto lines = read_text_lines(path, &cut);
    if (lines && cut) too_long = path;
    return lines;
}

void copy_lines(const std::vector<std::string>& lines, std::ostream& out) {
    for (const std::string& line : lines) write_line(out, line);
}

// Removes what an earlier attempt (one that stopped at a missing library) left in the step
// count and the unmatched-line numbers, so that what is shown belongs to this listing alone.
void blank_results(ScreenSink& screen) {
    screen.blank(6, 3, 79);
    for (int row = 8; row <= 23; ++row) screen.blank(row, 2, 79);
}

// A library file into `lines`; when it is missing or read only in part the attempt ends,
// nothing written: asked again, or failed.
std::optional<Attempt> library_or_end(const std::string& file, std::vector<std::string>& lines,
                                      const std::string& output, ScreenSink& screen,
                                      LumobasTrouble& trouble) {
    auto read = read_whole(file, trouble.too_long);
    if (read && trouble.too_long.empty()) {
        lines = std::move(*read);
        return std::nullopt;
    }
    if (!read) {
        trouble.missing.emplace_back(file, output);
        screen.file_not_found();
        return Attempt::ask_again;
    }
    screen.fail();
    return Attempt::failed;
}

// The whole translation replaces NAME.BAS at once; a failed write leaves the old one.
Attempt write_output(const std::string& output, const std::ostringstream& text, ScreenSink& screen,
                     LumobasTrouble& trouble) {
    if (replace_file(output, text.str())) return Attempt::done;
    trouble.not_written = output;
    trouble.reason = std::strerror(errno);
    screen.fail();
    return Attempt::failed;
}

// The machine writes its folders with "\" (schede\lumocard.001): a typed name that is no
// file as it stands is tried with "/" there, and then names the output as well.
std::optional<std::vector<std::string>> read_listing(std::string& name, std::string& too_long) {
    auto lines = read_whole(name, too_long);
    if (lines || name.find('\\') == std::string::npos) return lines;
    std::string here = name;
    std::replace(here.begin(), here.end(), '\\', '/');
    lines = read_whole(here, too_long);
    if (lines) name = here;
    return lines;
}

// One answer to the question: translate the listing, or say which file is missing.
Attempt translate_listing(std::string name, Translation& t, DigitSlots& slots, ScreenSink& screen,
                          LumobasTrouble& trouble, const std::string& folder) {
    auto lines = read_listing(name, trouble.too_long);
    if (!lines) {
        screen.file_not_found();
        return Attempt::ask_again;
    }
    if (!trouble.too_long.empty()) {  // nothing is written from a listing read in part
        screen.fail();
        return Attempt::failed;
    }
    t.listing.clear();
    if (!lines->empty()) drop_utf8_mark(lines->front());
    for (const std::string& line : *lines)
        t.listing.push_back(listing_line_bytes(prepare_listing_line(line)));
    const int steps = static_cast<int>(t.listing.size());
    blank_results(screen);
    screen.show(6, 3, "Numero passi : " + count_text(steps));
    t.reset_counters();

    // A listing named NAME.BAS would be its own output: it is kept, and nothing is written.
    const std::string output = output_name(name);
    std::error_code same_error;
    if (std::filesystem::equivalent(name, output, same_error)) {
        screen.fail();
        return Attempt::failed;
    }
    std::ostringstream out;
    std::vector<std::string> head, tail;
    if (auto end = library_or_end(own_file(folder, head_file), head, output, screen, trouble))
        return *end;
    copy_lines(head, out);
    write_line(out, "");
    if (!convert_constants(t.listing, slots)) {
        write_line(out, "Errore di costante");
        return write_output(output, out, screen, trouble);
    }
    for (int i = 1; i <= steps; ++i) {
        if (!translate_line(t, i, out, screen)) {
            screen.fail();
            return Attempt::failed;
        }
    }
    write_line(out, "");
    if (auto end = library_or_end(own_file(folder, tail_file), tail, output, screen, trouble))
        return *end;
    copy_lines(tail, out);
    const Attempt written = write_output(output, out, screen, trouble);
    if (written == Attempt::done && t.error_count != 0)
        screen.show(23, 3, "Trovati" + count_text(t.error_count) + "errori.");
    return written;
}

}  // namespace

LumobasEnd run_lumobas(ScreenSink& screen, LumobasTrouble* trouble, const std::string& folder) {
    LumobasTrouble own;
    LumobasTrouble& said = trouble ? *trouble : own;
    Translation t;
    DigitSlots slots;  // kept from one constant to the next for the whole run
    if (auto table = read_whole(own_file(folder, table_file), said.too_long)) {
        t.table = std::move(*table);
        screen.draw_screen();
    } else {
        screen.file_not_found();
    }
    if (!said.too_long.empty()) {  // a table read in part would leave steps unmatched
        screen.fail();
        return LumobasEnd::screen_cleared;
    }
    for (;;) {
        std::string name = screen.ask("Nome del file da tradurre");
        if (name.empty()) {
            screen.clear();
            return LumobasEnd::screen_cleared;
        }
        switch (translate_listing(name, t, slots, screen, said, folder)) {
            case Attempt::done:
                return LumobasEnd::screen_kept;
            case Attempt::failed:
                return LumobasEnd::screen_cleared;
            case Attempt::ask_again:
                break;
        }
    }
}

}  // namespace lumo
