// The command-panel entries that hand files to the text editor, and the one that empties
// the print files. How the editor ended is not looked at; an editor that could not be
// started at all gives one beep, or the click would seem to have done nothing.
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files.hpp"
#include "platform/language.hpp"
#include "platform/platform.hpp"
#include "screen/aux_screens.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

const char* const print_file_name = "lumo.prn";
const char* const trace_file_name = "lumodbg.prn";

// A print file that cannot be opened leaves the tape on the screen only; one beep says so.
void reopen_print_files(Machine& m) {
    if (!open_print_files(m)) m.pf->beep();
}

// A file that cannot be deleted is at least emptied, so that the next line starts it anew.
// A link is deleted itself, or else left alone: what it points to is never emptied. A folder
// of that name is no print file and is not deleted either.
void delete_or_empty(const char* name) {
    if (::unlink(name) == 0 || errno == ENOENT) return;
    empty_file(name);
}

void run_editor(Machine& m, const CellRun& entry, const std::string& command_line) {
    int status = 0;
    with_saved_screen(m, [&] {
        colour_area(m, entry, panel_busy_attribute);
        m.pf->present(true);
        status = m.pf->run_command(command_line);
    });
    if (status < 0) m.pf->beep();
}

}  // namespace

// The index of the example cards in the user's language, where the folder has it.
void edit_card_index(Machine& m) {
    std::string index = file_in_language("schede/index", user_language());
    run_editor(m, panel_card_index, "EDIT schede\\" + index.substr(index.find('/') + 1));
}

void view_print_files(Machine& m) {
    close_print_files(m);
    try {
        run_editor(m, panel_print_files, "EDIT lumo.prn lumodbg.prn");
    } catch (...) {
        reopen_print_files(m);
        throw;
    }
    reopen_print_files(m);
}

void clear_print_files(Machine& m) {
    close_print_files(m);
    colour_area(m, panel_clear_print_files, panel_busy_attribute);
    m.pf->present(true);
    delete_or_empty(print_file_name);
    delete_or_empty(trace_file_name);
    delete_or_empty(older_print_file);
    delete_or_empty(older_trace_file);
    mouse_hide(m);
    blank_tape_area(m);
    mouse_show(m);
    m.pf->beep();
    reopen_print_files(m);
    colour_area(m, panel_clear_print_files, panel_clear_attribute);
    m.pf->present(true);
}

}  // namespace lumo
