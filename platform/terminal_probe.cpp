// Asks the terminal description about the mouse without starting screen mode. Kept apart:
// term.h defines macros named like ordinary words (lines, columns).
#include "platform/terminal.hpp"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace lumo {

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
