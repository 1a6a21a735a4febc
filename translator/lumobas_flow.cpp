#include "translator/lumobas_flow.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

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

// A library file into `lines`; when it is missing or read only in part, the output is closed
// and the attempt ends: asked again, or failed.
std::optional<Attempt> library_or_end(const std::string& file, std::vector<std::string>& lines,
                                      std::ofstream& out, ScreenSink& screen,
                                      std::string& too_long) {
    auto read = read_whole(file, too_long);
    if (read && too_long.empty()) {
        lines = std::move(*read);
        return std::nullopt;
    }
    out.close();
    if (!read) {
        screen.file_not_found();
        return Attempt::ask_again;
    }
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
                          std::string& too_long, const std::string& folder) {
    auto lines = read_listing(name, too_long);
    if (!lines) {
        screen.file_not_found();
        return Attempt::ask_again;
    }
    if (!too_long.empty()) {  // nothing is written from a listing read in part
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
    std::error_code same_error;
    if (std::filesystem::equivalent(name, output_name(name), same_error)) {
        screen.fail();
        return Attempt::failed;
    }
    std::ofstream out(output_name(name), std::ios::binary | std::ios::trunc);
    if (!out) {
        screen.fail();
        return Attempt::failed;
    }
    std::vector<std::string> head, tail;
    if (auto end = library_or_end(own_file(folder, head_file), head, out, screen, too_long))
        return *end;
    copy_lines(head, out);
    write_line(out, "");
    if (!convert_constants(t.listing, slots)) {
        write_line(out, "Errore di costante");
        out.close();
        if (!out) screen.fail();
        return out ? Attempt::done : Attempt::failed;
    }
    for (int i = 1; i <= steps; ++i) {
        if (!translate_line(t, i, out, screen)) {
            out.close();
            screen.fail();
            return Attempt::failed;
        }
    }
    write_line(out, "");
    if (auto end = library_or_end(own_file(folder, tail_file), tail, out, screen, too_long))
        return *end;
    copy_lines(tail, out);
    out.close();
    if (!out) {  // a full disk: the file is not whole, so it is no success
        screen.fail();
        return Attempt::failed;
    }
    if (t.error_count != 0) screen.show(23, 3, "Trovati" + count_text(t.error_count) + "errori.");
    return Attempt::done;
}

}  // namespace

LumobasEnd run_lumobas(ScreenSink& screen, std::string* too_long, const std::string& folder) {
    Translation t;
    DigitSlots slots;  // kept from one constant to the next for the whole run
    std::string cut_file;
    if (auto table = read_whole(own_file(folder, table_file), cut_file)) {
        t.table = std::move(*table);
        screen.draw_screen();
    } else {
        screen.file_not_found();
    }
    if (!cut_file.empty()) {  // a table read in part would leave steps unmatched for no reason
        screen.fail();
        if (too_long) *too_long = cut_file;
        return LumobasEnd::screen_cleared;
    }
    for (;;) {
        std::string name = screen.ask("Nome del file da tradurre");
        if (name.empty()) {
            screen.clear();
            return LumobasEnd::screen_cleared;
        }
        switch (translate_listing(name, t, slots, screen, cut_file, folder)) {
            case Attempt::done:
                return LumobasEnd::screen_kept;
            case Attempt::failed:
                if (too_long) *too_long = cut_file;
                return LumobasEnd::screen_cleared;
            case Attempt::ask_again:
                break;
        }
    }
}

}  // namespace lumo
