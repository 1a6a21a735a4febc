/*
 * Carries a machine's state across sessions through one file in the current folder. At the start
 * the file's bytes are read, parsed and only then put into the machine, and the file is removed;
 * one that cannot be read or parsed is renamed out of the way. At the end the file is written
 * anew, or removed after a switch-off. Both ends share the MachineKeeping record, whose flags
 * enforce that order and whose notes collect messages until the caller prints them.
 */
#include "core/machine_keeping.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ostream>

#include "core/state_file.hpp"
#include "platform/files.hpp"

namespace lumo {

namespace {

// A missing file is an ordinary cleared start and passes without a note; an unreadable one is
// moved aside and reported.
enum class Found { none, text, unreadable };

// The state file's bytes, never more than a state file can hold: a bigger one is read only
// as far as that, and refused for its size.
Found read_state_file(std::string& text, int& error) {
    std::FILE* f = open_for_reading(state_file_name);
    if (!f) {
        error = errno;
        return error == ENOENT ? Found::none : Found::unreadable;
    }
    char chunk[64 * 1024];
    std::size_t got = 0;
    // The size is tested before each read, so text can pass the limit by up to one chunk; that
    // excess is what shows a file to be too big.
    while (text.size() <= state_file_limit && (got = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        text.append(chunk, got);
    // The stream's error flag has to be read before fclose ends the stream. Bytes read before an
    // error are not used, since the result is then unreadable.
    error = std::ferror(f) ? EIO : 0;
    std::fclose(f);
    return error ? Found::unreadable : Found::text;
}

void put_aside(MachineKeeping& k, const std::string& why) {
    // On POSIX, rename replaces a refused file left from an earlier start, so only the latest one
    // is kept.
    bool moved = std::rename(state_file_name, refused_state_file_name) == 0;
    k.failed = k.failed || !moved;
    k.notes.push_back(std::string(state_file_name) + why + "; " +
                      (moved ? std::string("it is kept as ") + refused_state_file_name
                             : "it could not be moved aside (" + file_error_text(errno) + ")") +
                      ", and the machine started cleared");
}

}  // namespace

void take_machine_back(Machine& m, MachineKeeping& k) {
    // Set ahead of every return, so keep_machine also acts after a start that took nothing back.
    k.started = true;
    if (!k.resume) return;
    std::string text;
    int error = 0;
    Found found = read_state_file(text, error);
    if (found == Found::none) return;
    if (found == Found::unreadable)
        return put_aside(k, " could not be read (" + file_error_text(error) + ")");
    StateFileProblem problem;
    std::optional<SavedMachine> saved = read_state_file_text(text, problem);
    if (!saved) return put_aside(k, ", line " + std::to_string(problem.line) + ": " + problem.why);
    // Reached only when the whole text has parsed, so a refused file leaves m untouched.
    restore_machine(m, *saved);
    std::string note = std::string("the machine was taken back from ") + state_file_name +
                       ", as the last session left it";
    if (::unlink(state_file_name) != 0) {
        k.failed = true;
        note += " (it could not be removed: " + file_error_text(errno) + ")";
    }
    k.notes.push_back(note);
}

void keep_machine(const Machine& m, MachineKeeping& k) {
    if (!k.started || k.ended || !k.keep) return;
    // Set before the work is tried: a second call, as from an exception handler, does nothing even
    // if the first one failed.
    k.ended = true;
    if (m.ended) {  // switched off: the next start is cleared
        // ENOENT is the usual case here, as take_machine_back has normally removed the file
        // already.
        if (::unlink(state_file_name) != 0 && errno != ENOENT) {
            k.failed = true;
            k.notes.push_back(std::string(state_file_name) + " could not be removed (" +
                              file_error_text(errno) + "): the next start takes it back");
        }
        return;
    }
    if (!replace_file(state_file_name, state_file_text(saved_machine_of(m)))) {
        k.failed = true;
        k.notes.push_back(std::string("the machine could not be kept in ") + state_file_name +
                          " (" + file_error_text(errno) + ")");
    }
}

// The notes stay in k, so a second call would print them again.
void tell_machine_keeping(const MachineKeeping& k, const std::string& program, std::ostream& err) {
    for (const std::string& note : k.notes) err << program << ": " << note << '\n';
}

}  // namespace lumo
