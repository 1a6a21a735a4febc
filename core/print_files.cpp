// Writing to lumo.prn and lumodbg.prn. A file that refuses a write or a flush (a full disk, a
// file-size limit) is closed and left closed: the run stops with one beep and the machine
// goes on without that file, the tape still shown on the screen, as when the files cannot be
// opened again after "£". Nothing here faults, so a full disk never stops every step.
#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>

#include "core/core.hpp"
#include "platform/platform.hpp"

namespace lumo {

namespace {

void give_up_file(Machine& m, std::FILE*& file) {
    std::fclose(file);  // what it still held cannot be written either
    file = nullptr;
    if (&file == &m.trace_file) m.trace.used = 0;
    m.running = false;
    m.pf->beep();
}

// A full stdio buffer would be written out as far as it reaches, most often in the middle of
// a line: a file read meanwhile, or left by a program killed before its next write, would end
// in half a line, and the next session would append after it. What the buffer holds goes
// first whenever the new line would not fit, so every write to the file is of whole lines.
bool make_room(std::FILE* file, std::size_t bytes) {
    return __fpending(file) + bytes <= __fbufsize(file) || std::fflush(file) == 0;
}

// Bytes straight to the file's descriptor, after whatever its stdio buffer still holds: the
// trace's blocks of whole lines need no second copy through stdio.
bool write_through(std::FILE* file, std::string_view bytes) {
    if (__fpending(file) > 0 && std::fflush(file) != 0) return false;
    int fd = fileno_unlocked(file);
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

void hand_over_trace_lines(Machine& m) {
    TraceBlock& t = m.trace;
    if (t.used == 0 || !m.trace_file) return;
    std::string_view lines(t.block.data(), t.used);
    t.used = 0;
    if (!write_through(m.trace_file, lines)) give_up_file(m, m.trace_file);
}

void append_to_file(Machine& m, std::FILE*& file, std::string_view bytes, bool flush) {
    if (!file) return;
    bool written = make_room(file, bytes.size());
    // One thread writes these files: the stdio lock is not needed on every trace line.
    written = written && fwrite_unlocked(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (written && flush) written = std::fflush(file) == 0;
    if (!written || ferror_unlocked(file)) give_up_file(m, file);
}

void flush_print_files(Machine& m) {
    hand_over_trace_lines(m);
    for (std::FILE** file : {&m.print_file, &m.trace_file})
        if (*file && (std::fflush(*file) != 0 || std::ferror(*file))) give_up_file(m, *file);
}

}  // namespace lumo
