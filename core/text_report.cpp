/*
 * Turns what the machine does into lines of text for the sink. Tape lines go out as they arrive,
 * while a loaded picture only leaves its file name for the next tell_changes. That call first
 * settles which screen is up, then compares switches, decimals, lights and run state, and only if
 * the main screen is showing. The values last told are the shared state: tell_start fills them,
 * and until then tell_changes and key_read do nothing. Screen text stays CP437, one byte a cell,
 * while it is cut and matched, and becomes UTF-8 on its way out.
 */
#include "core/text_report.hpp"

#include <array>
#include <cstdio>

#include "core/pc_keys.hpp"
#include "platform/cp437.hpp"
#include "screen/screen_positions.hpp"

namespace lumo {

namespace {

// Both light values are compared with a cell's whole attribute, so any other foreground or
// background counts as not bright.
constexpr std::uint8_t error_light_bright_attr = 12;
constexpr std::uint8_t ready_light_bright_attr = 10;
// The card dialog's box (drawn over the machine): its title bar and the four rows inside.
constexpr int dialog_title_row = 14, dialog_title_col = 26, dialog_title_cells = 28;
constexpr int dialog_first_row = 15, dialog_last_row = 18, dialog_left_col = 25;
constexpr int dialog_inner_cells = 28;
constexpr int dialog_box_col = 24;
constexpr std::uint8_t dialog_title_attr = 0x2F;  // white on green
constexpr char field_fill = '_';

std::string trimmed_right(std::string s) {
    // On an all-blank text the search gives npos, and npos + 1 wraps to 0, so everything is
    // erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string trimmed(std::string s) {
    s = trimmed_right(s);
    // An all-blank text is already empty here, so the npos this search then gives erases nothing.
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

// Blanks run together and cut at both ends; the field's fill taken out.
std::string squeezed(const std::string& cp437) {
    std::string out;
    for (char c : cp437) {
        // Fill and NUL become blanks before the test for runs, so "Num. scheda: __12__" comes out
        // as "Num. scheda: 12".
        if (c == field_fill || c == '\0') c = ' ';
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    return trimmed_right(out);
}

std::string cells_text(const Platform& pf, int row, int col, int count) {
    std::string text;
    // One byte per cell, so text[i] is column col + i; conversion to UTF-8 has to wait until work
    // by position is done.
    for (int c = col; c < col + count; ++c) text += static_cast<char>(pf.char_at(row, c));
    return text;
}

struct Words {
    const char* italian;
    const char* english;
};

// Indexed by error code, so the order matters. Entry 0 also serves codes without an entry of their
// own.
constexpr std::array<Words, 5> error_meanings = {{
    {"errore", "error"},
    {"registro o lunghezza rifiutati", "register or length refused"},
    {"prodotto oltre la capacità", "product above the capacity"},
    {"divisione per zero o radice di un numero negativo",
     "division by zero or root of a negative number"},
    {"punto di riferimento non trovato", "reference point not found"},
}};

// The commands of the machine by their key character, as the picture names them.
struct CommandName {
    char key;
    Words name;
};
constexpr std::array<CommandName, 9> command_names = {{
    {';', {"Schede", "cards"}},
    {'@', {"Memoria", "memory screen"}},
    {'\\', {"Aiuto", "help"}},
    {'#', {"Indice schede", "card index"}},
    {'$', {"Vedi stampe", "print files"}},
    {'\x9C', {"Cancella st.", "clear the print files"}},
    {'\xF5', {"azzera timer", "timer to zero"}},
    {'t', {"AZZERA TUTTO", "reset everything"}},
    {'O', {"SPEGNI", "switch off"}},
}};

// The card dialog's own texts, by how they begin.
constexpr std::array<Words, 4> dialog_words = {{
    {"LETTURA SCHEDA", "reading a card"},
    {"SCRITTURA SCHEDA", "writing a card"},
    {"Num. scheda:", "card number"},
    {"SCHEDA NON ESISTENTE !", "no such card"},
}};

// A register's text that is a zero however written ("0", " 0", "0.00", "-0").
bool reads_zero(const std::string& text) {
    // A digit is required unless the text is blank: a lone "-" or "." is not a zero, and "0.50"
    // fails at its 5.
    bool digit = false;
    for (char c : text) {
        if (c == '0')
            digit = true;
        else if (c != ' ' && c != '.' && c != '-' && c != '+')
            return false;
    }
    return digit || trimmed(text).empty();
}

}  // namespace

TextReport::TextReport(Machine& m, Language language, Sink sink)
    : m_(m), language_(language), sink_(std::move(sink)) {}

// The English is appended in brackets, so "fine" becomes "fine (end)" in English and stays "fine"
// otherwise.
std::string TextReport::words(const char* italian, const char* english) const {
    std::string text = italian;
    if (language_ == Language::english) text += std::string(" (") + english + ")";
    return text;
}

void TextReport::tell_start() {
    // These copies are the base for later comparisons: without them the first look would tell the
    // starting state as changes.
    record_ = m_.record_switch, program_ = m_.program_switch, lock_ = m_.keyboard_lock;
    decimal_setting_ = m_.decimal_setting;
    error_light_ = error_light_bright();
    running_ = m_.running;
    picture_.clear();  // the machine's own, loaded at start
    started_ = true;
    std::string settings = "DECIMALI " + std::to_string(decimal_setting_) + ", REG " +
                           cp437_to_utf8(record_) + ", PRG " + cp437_to_utf8(program_) + ", BLOC " +
                           cp437_to_utf8(lock_);
    say(words("calcomera accesa", "machine on") + ": " + settings);
    say(words("F1 aiuto, = registri, F10 spegne", "F1 help, = registers, F10 switches off"));
}

void TextReport::tell_end(bool switched_off) {
    if (switched_off)
        say(words("calcomera spenta", "machine off"));
    else
        say(words("calcomera lasciata, ripresa alla prossima partenza",
                  "machine left, taken back at the next start"));
}

void TextReport::tape_line(std::string_view cp437, bool entry) {
    // Only the right end is cut, because the blanks on the left hold the column a printed line
    // stands in; keyed entries lose them below.
    std::string line = cp437_to_utf8(trimmed_right(std::string(cp437)));
    if (entry) {
        std::string english = language_ == Language::english ? " (keyed)" : "";
        say("battuto: " + trimmed(line) + english);
    } else {
        say(line);
    }
}

void TextReport::picture_loaded(const std::string& file) {
    // Only noted here and told at the next look, when the saved screen shows whether it covers the
    // machine. A second load before that look replaces the first.
    picture_ = file;
}

bool TextReport::ready_light_bright() const {
    return m_.pf->attr_at(ready_light_cells.row, ready_light_cells.col) == ready_light_bright_attr;
}

bool TextReport::error_light_bright() const {
    return m_.pf->attr_at(error_light_cells.row, error_light_cells.col) == error_light_bright_attr;
}

std::string TextReport::error_text(int code) const {
    // The number is printed even when the meaning falls back to entry 0: code 3 gives "errore 3:
    // divisione per zero o radice di un numero negativo", code 7 gives "errore 7: errore".
    const Words& w = code >= 1 && code < static_cast<int>(error_meanings.size())
                         ? error_meanings[static_cast<std::size_t>(code)]
                         : error_meanings[0];
    std::string it = "errore " + std::to_string(code) + ": " + w.italian;
    std::string en = "error " + std::to_string(code) + ": " + w.english;
    return words(it.c_str(), en.c_str());
}

void TextReport::tell_changes() {
    if (!started_) return;
    // A run changes nothing that is told but the tape (told as it is printed) until it stops.
    if (m_.running && running_) return;
    // Must come first, since it sets the shown_ tested next. Under another screen the machine's
    // changes stay untold, and as their last told values are untouched, they come out at the look
    // that finds the main screen back.
    tell_screen_changes();
    if (shown_ == Shown::machine) tell_machine_changes();
}

void TextReport::tell_machine_changes() {
    // The stored value is replaced as the line is said, so each difference is told once; changes
    // that cancel out between two looks are not told.
    auto told = [&](std::string& last, const std::string& now, const char* name) {
        if (now == last) return;
        last = now;
        say(std::string(name) + " " + cp437_to_utf8(now));
    };
    told(record_, m_.record_switch, "REG");
    told(program_, m_.program_switch, "PRG");
    told(lock_, m_.keyboard_lock, "BLOC");
    if (m_.decimal_setting != decimal_setting_) {
        decimal_setting_ = m_.decimal_setting;
        say("DECIMALI " + std::to_string(decimal_setting_));
    }
    // The error light first: it is what stopped a run.
    if (bool bright = error_light_bright(); bright != error_light_) {
        error_light_ = bright;
        say(bright ? error_text(m_.error_code) : words("spia ERR. spenta", "ERR. light out"));
    }
    // A run has stopped once the ready light is bright again: the machine takes keys from
    // then on, as the light tells who sees it (keys typed before were the run's, and lost).
    std::string step = std::to_string(m_.step_pointer);
    if (m_.running && !running_) {
        running_ = true;
        // The joined strings are temporaries that live to the end of the statement, so the
        // pointers given to words stay valid throughout the call.
        say(words(("programma avviato dal passo " + step).c_str(),
                  ("program started at step " + step).c_str()));
    } else if (!m_.running && running_ && ready_light_bright()) {
        // While the light is not yet bright running_ stays true, and a later look tells the stop.
        running_ = false;
        say(words(("programma fermo, riparte dal passo " + step).c_str(),
                  ("program stopped, goes on from step " + step).c_str()));
    }
}

void TextReport::tell_screen_changes() {
    bool saved = !m_.saved_screen.empty();
    if (!picture_.empty()) {
        std::string file;
        // The swap empties picture_, so one load is told once. With no screen saved the name is
        // dropped: the picture is then not one lying over the machine.
        file.swap(picture_);
        if (saved) tell_picture(file);
    } else if (saved && (shown_ == Shown::machine || shown_ == Shown::other)) {
        // A screen saved and no picture loaded: the card dialog over the machine, or the
        // editor, which the command key named already.
        if (m_.pf->attr_at(dialog_title_row, dialog_box_col) == dialog_title_attr) {
            shown_ = Shown::dialog;
            std::string title = squeezed(
                cells_text(*m_.pf, dialog_title_row, dialog_title_col, dialog_title_cells));
            shown_name_ = cp437_to_utf8(title);
            // Forgets the rows of an earlier dialog, so the same text in a new one is told again.
            dialog_text_.clear();
            for (const Words& w : dialog_words)
                if (title == w.italian) shown_name_ = words(w.italian, w.english);
            say(shown_name_);
        } else if (shown_ == Shown::machine) {
            // Nothing is said on opening, because key_read has already said this name; it is kept
            // for the closing line.
            shown_ = Shown::other;
            shown_name_ = last_command_;
        }
    }
    // Not an else branch: a dialog just recognised has its rows told in the same look, after its
    // title.
    if (saved && shown_ == Shown::dialog) tell_dialog();
    if (!saved && shown_ != Shown::machine) {
        shown_ = Shown::machine;
        // With no name kept, the return to the main screen goes without a line.
        if (!shown_name_.empty()) say(words("fine", "end") + ": " + shown_name_);
    }
}

void TextReport::tell_picture(const std::string& file) {
    // Each load of a help picture comes through here, so turning a page tells the new page in
    // full. A file matching neither name leaves shown_ as it was.
    if (file.find("lumohlp") != std::string::npos) {
        shown_ = Shown::help_page;
        shown_name_ = words("Aiuto", "help");
        tell_help_page();
    } else if (file.find("lumomem") != std::string::npos) {
        shown_ = Shown::memory_screen;
        shown_name_ = words("Memoria", "memory screen");
        tell_memory_screen();
    }
}

// The page as it reads, row by row: blank rows left out, and the close spot and the arrows
// of the corners, which are for the mouse.
void TextReport::tell_help_page() {
    for (int row = 1; row <= screen_rows; ++row) {
        std::string text = cells_text(*m_.pf, row, 1, screen_cols);
        // Screen columns count from 1 and the string from 0, hence the - 1. Blanking comes before
        // the trim, so a row holding nothing but a mouse mark counts as empty.
        if (row == close_spot_row) text[close_spot_col - 1] = ' ';
        if (row == previous_page_row || row == next_page_row) text[page_arrow_col - 1] = ' ';
        text = trimmed_right(text);
        if (!text.empty()) say(cp437_to_utf8(text));
    }
}

// Every register and every step that is not empty, from the machine itself.
void TextReport::tell_memory_screen() {
    say(words("MEMORIA DELLA CALCOMERA", "memory of the machine"));
    for (std::size_t r = 0; r < register_count; ++r)
        say(std::string(register_names[r]) + " " + cp437_to_utf8(trimmed(m_.reg[r])));
    char pointer[32];
    std::snprintf(pointer, sizeof pointer, "Instruction Pointer : %03d", m_.step_pointer);
    say(pointer);
    bool any = false;
    for (int n = 1; n <= step_count; ++n) {
        // Steps are numbered from 1, so the loop runs through step_count itself and leaves out
        // element 0.
        const std::string& step = m_.steps[static_cast<std::size_t>(n)];
        if (trimmed(step).empty()) continue;
        char number[8];
        std::snprintf(number, sizeof number, "%03d ", n);
        say(number + cp437_to_utf8(trimmed(step)));
        any = true;
    }
    if (!any) say(words("nessun passo", "no steps"));
    say(words("un tasto chiude la memoria", "any key closes the memory screen"));
}

void TextReport::tell_dialog() {
    std::string body;
    for (int row = dialog_first_row; row <= dialog_last_row; ++row) {
        // Squeezing removes the entry field's fill, so the comparison below sees only what the
        // field holds.
        std::string text = squeezed(cells_text(*m_.pf, row, dialog_left_col, dialog_inner_cells));
        if (!text.empty()) body += (body.empty() ? "" : " ") + text;
    }
    if (body == dialog_text_) return;
    // Stored even when empty: a text that vanishes and then returns differs from "" and is told
    // again. Typing 12 after "Num. scheda:" can give a line for 1 and another for 12, if a look
    // falls between the keys.
    dialog_text_ = body;
    if (body.empty()) return;
    std::string line = cp437_to_utf8(body);
    // Matched at the start of the joined rows, not as a whole, since typed digits may follow:
    // "Num. scheda: 12" gains " (card number)" at its end.
    for (const Words& w : dialog_words)
        if (body.rfind(w.italian, 0) == 0 && language_ == Language::english)
            line += std::string(" (") + w.english + ")";
    say(line);
}

std::vector<std::string> TextReport::register_lines() const {
    std::vector<std::string> lines;
    for (std::size_t r = 0; r < register_count; ++r)
        if (!reads_zero(m_.reg[r]))
            lines.push_back(std::string(register_names[r]) + " " +
                            cp437_to_utf8(trimmed(m_.reg[r])));
    if (lines.empty()) lines.push_back(words("registri a zero", "all registers zero"));
    // The timer is read from the screen, not the machine record, so it is as fresh as the last
    // drawing. The line is left out unless the cells begin with "Timer".
    std::string timer =
        squeezed(cells_text(*m_.pf, timer_cells.row, timer_cells.col, timer_cells.cells));
    if (timer.rfind("Timer", 0) == 0) lines.push_back(cp437_to_utf8(timer));
    return lines;
}

bool TextReport::key_read(const std::string& pc_key) {
    // Outside the waiting main screen keys pass unnamed, "=" included: there a key belongs to the
    // run or the open screen.
    if (!started_ || m_.running || !m_.saved_screen.empty() || m_.ended) return false;
    if (pc_key.size() == 1 && pc_key[0] == read_registers_key) {
        // Has to run before register_lines, which takes the timer from the screen cells.
        if (m_.pf->before_frame) m_.pf->before_frame();  // the timer as it stands
        for (const std::string& line : register_lines()) say(line);
        return true;
    }
    // The table holds the machine's characters, not PC key names, so the key is translated first.
    // The keys in it are all different, so at most one entry matches.
    std::string key = machine_key_for_pc_key(pc_key);
    for (const CommandName& c : command_names)
        if (key.size() == 1 && key[0] == c.key) {
            last_command_ = words(c.name.italian, c.name.english);
            say(last_command_);
        }
    // False even for a command just named: the key is still the machine's to carry out.
    return false;
}

}  // namespace lumo
