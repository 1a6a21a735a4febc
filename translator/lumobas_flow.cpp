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

#include "translator/card_listing.hpp"
#include "translator/constants.hpp"
#include "translator/listing.hpp"
#include "translator/program_head.hpp"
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

enum class Attempt { done, done_with_errors, failed, ask_again };

// One file as read: its lines, or nothing when it cannot be opened; and whether the reading
// bounds left part of it out. Each reader answers for its own file.
struct FileRead {
    std::optional<std::vector<std::string>> lines;
    bool cut = false;
};

FileRead read_whole(const std::string& path) {
    FileRead read;
    read.lines = read_text_lines(path, &read.cut);
    return read;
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

// One attempt with what it translates and where it stands.
struct AttemptPlace {
    ScreenSink& screen;
    LumobasTrouble& trouble;
    const std::string& folder;
    const LumobasOptions& options;
    bool command_line;  // no question to ask again: a missing listing is said and fails
};

// A library file into `lines`; when it is missing or read only in part the attempt ends,
// nothing written: asked again, or failed.
std::optional<Attempt> library_or_end(const std::string& file, std::vector<std::string>& lines,
                                      const std::string& output, AttemptPlace& at) {
    FileRead read = read_whole(file);
    if (read.lines && !read.cut) {
        lines = std::move(*read.lines);
        return std::nullopt;
    }
    if (!read.lines) {
        at.trouble.missing.emplace_back(file, output);
        at.screen.file_not_found();
        return at.command_line ? Attempt::failed : Attempt::ask_again;
    }
    at.trouble.too_long = file;
    at.screen.fail();
    return Attempt::failed;
}

// The whole translation replaces NAME.BAS at once; a failed write leaves the old one.
Attempt write_output(const std::string& output, const std::ostringstream& text, AttemptPlace& at) {
    if (replace_file(output, text.str())) return Attempt::done;
    at.trouble.not_written = output;
    at.trouble.reason = std::strerror(errno);
    at.screen.fail();
    return Attempt::failed;
}

// The machine writes its folders with "\" (schede\lumocard.001): a typed name that is no
// file as it stands is tried with "/" there, and then names the output as well.
FileRead read_listing(std::string& name) {
    FileRead read = read_whole(name);
    if (read.lines || name.find('\\') == std::string::npos) return read;
    std::string here = name;
    std::replace(here.begin(), here.end(), '\\', '/');
    read = read_whole(here);
    if (read.lines) name = here;
    return read;
}

// What is translated: the steps as the machine holds them from `first_step` on, the lines of
// a card after them, and how the machine stands when the program starts.
struct Program {
    std::vector<std::string> steps;
    int first_step = 1;
    CardLines card;
    ProgramStart start;
};

// A half card read after the full card of --after: steps 1 to 71 of that card (empty past
// its end), then the half card; the registers that card's reading set.
std::optional<Program> half_after_full(const std::vector<std::string>& half_lines,
                                       const std::string& output, AttemptPlace& at) {
    FileRead read = read_whole(at.options.after_card);
    if (!read.lines) {
        at.trouble.missing.emplace_back(at.options.after_card, output);
        at.screen.file_not_found();
        return std::nullopt;
    }
    if (read.cut) {
        at.trouble.too_long = at.options.after_card;
        at.screen.fail();
        return std::nullopt;
    }
    if (!read.lines->empty()) drop_utf8_mark(read.lines->front());
    const CardContents full = read_full_card(*read.lines);
    const CardContents half = read_half_card(half_lines);
    Program p;
    p.steps = full.steps;
    p.steps.resize(half_card_first - 1);
    p.steps.insert(p.steps.end(), half.steps.begin(), half.steps.end());
    p.card = card_register_lines(full);
    p.start.highest_step = half.highest_step;
    return p;
}

// The program of a listing, by its kind; nothing when it cannot be made (said on the screen
// and in the trouble).
std::optional<Program> program_of(const std::string& name, const std::vector<std::string>& lines,
                                  const std::string& output, AttemptPlace& at) {
    const CardKind kind = card_kind(name, lines);
    if (!at.options.after_card.empty()) {
        if (kind == CardKind::half) return half_after_full(lines, output, at);
        at.trouble.refused = name + " is no half card, which is what --after comes before";
        at.screen.fail();
        return std::nullopt;
    }
    Program p;
    if (kind == CardKind::none) {
        p.steps = lines;
        return p;
    }
    const CardContents card =
        kind == CardKind::full ? read_full_card(lines) : read_half_card(lines);
    p.steps = card.steps;
    p.first_step = card.first_step;
    p.card = card_register_lines(card);
    p.start.highest_step = card.highest_step;
    p.start.long_program = card.long_program;
    return p;
}

// One listing: translate it, or say which file is missing.
Attempt translate_listing(std::string name, const std::string& output_given, Translation& t,
                          DigitSlots& slots, AttemptPlace& at) {
    ScreenSink& screen = at.screen;
    FileRead read = read_listing(name);
    const std::string output = output_given.empty() ? output_name(name) : output_given;
    if (!read.lines) {
        if (at.command_line) at.trouble.missing.emplace_back(name, output);
        screen.file_not_found();
        return at.command_line ? Attempt::failed : Attempt::ask_again;
    }
    if (read.cut) {  // nothing is written from a listing read in part
        at.trouble.too_long = name;
        screen.fail();
        return Attempt::failed;
    }
    if (!read.lines->empty()) drop_utf8_mark(read.lines->front());
    std::optional<Program> program = program_of(name, *read.lines, output, at);
    if (!program) return Attempt::failed;
    program->start.decimal_setting = at.options.decimal_setting;
    program->start.setting_source = at.options.setting_source;

    t.listing.clear();
    for (const std::string& line : program->steps)
        t.listing.push_back(listing_line_bytes(prepare_listing_line(line)));
    const int steps = static_cast<int>(t.listing.size());
    blank_results(screen);
    screen.show(6, 3, "Numero passi : " + count_text(steps));
    t.reset_counters();
    t.first_step = program->first_step;

    // A listing named NAME.BAS would be its own output: it is kept, and nothing is written.
    std::error_code same_error;
    if (std::filesystem::equivalent(name, output, same_error)) {
        at.trouble.refused = name + " would be its own output";
        screen.fail();
        return Attempt::failed;
    }
    std::ostringstream out;
    std::vector<std::string> head, tail;
    if (auto end = library_or_end(own_file(at.folder, head_file), head, output, at)) return *end;
    fill_program_head(head, program->start);
    copy_lines(head, out);
    write_line(out, program->card.calls_routine ? card_routine_call : "");
    if (!convert_constants(t.listing, slots)) {
        write_line(out, "Errore di costante");
        const Attempt written = write_output(output, out, at);
        return written == Attempt::done ? Attempt::done_with_errors : written;
    }
    for (int i = 1; i <= steps; ++i) {
        if (!translate_line(t, i, out, screen)) {
            screen.fail();
            return Attempt::failed;
        }
    }
    copy_lines(program->card.lines, out);
    write_line(out, "");
    if (auto end = library_or_end(own_file(at.folder, tail_file), tail, output, at)) return *end;
    copy_lines(tail, out);
    const Attempt written = write_output(output, out, at);
    if (written != Attempt::done || t.error_count == 0) return written;
    screen.show(23, 3, "Trovati" + count_text(t.error_count) + "errori.");
    return Attempt::done_with_errors;
}

// The table, or an empty one when it is missing (every listing line is then unmatched);
// false when it was read only in part, which would leave steps unmatched: the run fails.
bool read_table(Translation& t, AttemptPlace& at) {
    const std::string file = own_file(at.folder, table_file);
    FileRead read = read_whole(file);
    if (!read.lines) {
        at.screen.file_not_found();
        return true;
    }
    if (read.cut) {
        at.trouble.too_long = file;
        at.screen.fail();
        return false;
    }
    t.table = std::move(*read.lines);
    at.screen.draw_screen();
    return true;
}

}  // namespace

LumobasOptions options_from_settings_file(std::optional<int> lumo_inf_setting) {
    LumobasOptions options;
    if (lumo_inf_setting) {
        options.decimal_setting = *lumo_inf_setting;
        options.setting_source = "as lumo.inf of the machine folder has it";
    } else {
        options.setting_source = "the calculator's own, the machine folder having no lumo.inf";
    }
    return options;
}

LumobasEnd run_lumobas(ScreenSink& screen, LumobasTrouble* trouble, const std::string& folder,
                       const LumobasOptions& options) {
    LumobasTrouble own;
    AttemptPlace at{screen, trouble ? *trouble : own, folder, options, false};
    Translation t;
    DigitSlots slots;  // kept from one constant to the next for the whole run
    if (!read_table(t, at)) return LumobasEnd::screen_cleared;
    for (;;) {
        std::string name = screen.ask("Nome del file da tradurre");
        if (name.empty()) {
            screen.clear();
            return LumobasEnd::screen_cleared;
        }
        switch (translate_listing(name, "", t, slots, at)) {
            case Attempt::done:
            case Attempt::done_with_errors:
                return LumobasEnd::screen_kept;
            case Attempt::failed:
                return LumobasEnd::screen_cleared;
            case Attempt::ask_again:
                break;
        }
    }
}

Translated translate_named(const std::string& listing, const std::string& output,
                           ScreenSink& screen, LumobasTrouble& trouble, const std::string& folder,
                           const LumobasOptions& options) {
    AttemptPlace at{screen, trouble, folder, options, true};
    Translation t;
    DigitSlots slots;
    if (!read_table(t, at)) return Translated::not_written;
    switch (translate_listing(listing, output, t, slots, at)) {
        case Attempt::done:
            return Translated::whole;
        case Attempt::done_with_errors:
            return Translated::with_errors;
        default:
            return Translated::not_written;
    }
}

}  // namespace lumo
