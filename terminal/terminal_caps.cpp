/*
 * Looks up string capabilities by name and has tputs expand them into a std::string instead of
 * writing them out.
 */
#include "terminal/terminal_caps.hpp"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace lumo {

namespace {

// tputs passes its callback only a character, so the destination string is reached through this
// pointer.
std::string* tputs_target = nullptr;

int append_to_target(int c) {
    tputs_target->push_back(static_cast<char>(c));
    return c;
}

}  // namespace

std::string capability(const char* name) {
    char* s = tigetstr(name);
    // tigetstr gives -1 for a name that is no string capability.
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return "";
    return s;
}

std::string terminal_text(const std::string& cap) {
    if (cap.empty()) return "";
    std::string out;
    tputs_target = &out;
    tputs(cap.c_str(), 1, append_to_target);
    tputs_target = nullptr;
    return out;
}

std::string output_capability(const char* name) {
    return terminal_text(capability(name));
}

}  // namespace lumo
