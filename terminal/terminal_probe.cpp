// Asks the terminal description about the terminal type and the mouse without starting screen
// mode. Kept apart: term.h defines macros named like ordinary words (lines, columns).
#include "terminal/terminal.hpp"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace lumo {

std::string TerminalPlatform::unknown_terminal_type() {
    if (cur_term != nullptr) return "";  // screen mode is on: the type was known
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0')
        return "TERM is not set, so the type of this terminal is unknown";
    int err = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &err) == OK) {
        del_curterm(cur_term);
        cur_term = nullptr;
        return "";
    }
    return std::string("the terminal type \"") + term +
           "\" (TERM) is unknown here: set TERM to one whose description is installed, such "
           "as xterm-256color (Debian's ncurses-term holds many more)";
}

bool TerminalPlatform::mouse_available() {
    if (cur_term != nullptr) return false;  // screen mode is on: ask mouse_driver_installed
    int err = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &err) != OK) return false;
    char* kmous = tigetstr("kmous");
    bool yes = kmous != nullptr && kmous != reinterpret_cast<char*>(-1) && *kmous != '\0';
    const char* term = std::getenv("TERM");
    // ncurses also speaks the xterm protocol to terminals named xterm*.
    if (term != nullptr && std::strncmp(term, "xterm", 5) == 0) yes = true;
    del_curterm(cur_term);
    cur_term = nullptr;
    return yes;
}

}  // namespace lumo
