// Writing to lumo.prn and lumodbg.prn, always whole lines straight to the file's descriptor
// (the tape a line at a time, the trace in blocks of whole lines).
//
// Bounds: a write that would take a file past its bound goes, as far as its whole lines fit,
// to the file; then the file moves aside to "<name>.1" (replacing an older one) and a new file
// takes the rest. So at most twice the bound is on the disk, and the file the machine, the
// editor and "Vedi stampe" read always ends with the newest whole lines. The older one that
// is replaced is removed by a thread of its own: freeing the cached pages of 256 MiB takes
// some 30 ms, which a run would otherwise stand still for at every move.
//
// Failures: a write refused (a full disk, a file-size limit) leaves the file ending with the
// last whole line that went out; the lines not written are counted for the end. The first
// failure stops a run with one beep; later lines are tried again, so the file is written
// again as soon as there is room. Nothing here faults, so a full disk never stops every step.
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include "core/core.hpp"
#include "platform/files.hpp"
#include "platform/platform.hpp"

namespace lumo {

namespace {

struct PrintFile {
    std::FILE*& file;
    PrintFileRecord& record;
    const char* name;
    const char* older;
    const char* oldest;  // the older part on its way out
};

PrintFile print_file_of(Machine& m, std::FILE*& file) {
    if (&file == &m.trace_file)
        return {file, m.trace_record, "lumodbg.prn", older_trace_file, "lumodbg.prn.1.old"};
    return {file, m.print_record, "lumo.prn", older_print_file, "lumo.prn.1.old"};
}

// The name is gone at once; the file's pages are freed by the thread (a process ending
// meanwhile lets the removal finish first).
void remove_in_the_background(const char* path) {
#ifdef __EMSCRIPTEN__
    ::unlink(path);
#else
    try {
        std::thread([name = std::string(path)] { ::unlink(name.c_str()); }).detach();
    } catch (const std::system_error&) {
        ::unlink(path);  // no thread to be had: here and now
    }
#endif
}

long long lines_in(std::string_view bytes) {
    return std::count(bytes.begin(), bytes.end(), '\n');
}

// The bytes of the whole lines at the start of `bytes` that fit in `room`.
std::size_t whole_lines_within(std::string_view bytes, std::size_t room) {
    std::string_view part = bytes.substr(0, room);
    std::size_t end = part.rfind('\n');
    return end == std::string_view::npos ? 0 : end + 1;
}

void count_lost(Machine& m, PrintFileRecord& r, int error, long long lines) {
    r.lines_lost += lines;
    if (r.first_error == 0) r.first_error = error;
    if (r.failing) return;
    r.failing = true;
    m.running = false;
    if (m.pf) m.pf->beep();
}

// The last `bytes` of the file, the start of a line that did not go out whole, are taken
// off again. The file's own size is asked, not the one counted, which something else
// appending meanwhile would have made wrong.
void take_back(int fd, std::size_t bytes) {
    struct stat st {};
    if (bytes == 0 || fstat(fd, &st) != 0 || static_cast<std::uintmax_t>(st.st_size) < bytes)
        return;
    int ignored = ftruncate(fd, st.st_size - static_cast<off_t>(bytes));
    (void)ignored;  // a file that cannot even be cut (a device) is left as it is
}

// Whole lines to the file, after whatever its stdio buffer still holds. A write cut short
// keeps the whole lines that went out and takes back the rest of a line.
bool write_part(Machine& m, PrintFile& f, std::string_view part) {
    PrintFileRecord& r = f.record;
    if (std::size_t pending = __fpending(f.file); pending > 0) {
        if (std::fflush(f.file) != 0) {
            count_lost(m, r, errno ? errno : EIO, lines_in(part));
            return false;
        }
        r.size += pending;
    }
    int fd = fileno_unlocked(f.file);
    for (std::size_t done = 0; done < part.size();) {
        ssize_t n = ::write(fd, part.data() + done, part.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int error = n < 0 ? errno : ENOSPC;
            std::size_t kept = whole_lines_within(part, done);
            take_back(fd, done - kept);
            r.size += kept;
            count_lost(m, r, error, lines_in(part.substr(kept)));
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    r.size += part.size();
    r.failing = false;
    return true;
}

// The file's size as the disk has it: something else may have cut it (the page cuts its
// files in place, a benchmark empties them).
std::uint64_t size_on_disk(std::FILE* file, std::uint64_t counted) {
    struct stat st {};
    return fstat(fileno_unlocked(file), &st) == 0 ? static_cast<std::uint64_t>(st.st_size)
                                                  : counted;
}

// The file moves aside to its older name and a new one is opened in its place; false (and
// the file left where it was) when either cannot be done. The older part it replaces is
// first renamed out of the way, so that the rename that replaces it frees nothing.
bool move_aside(PrintFile& f) {
    if (__fpending(f.file) > 0 && std::fflush(f.file) != 0) return false;
    // Anything but a file of ours at the older name (a folder, a link) is left alone.
    struct stat st {};
    if (::lstat(f.older, &st) == 0 && !S_ISREG(st.st_mode)) return false;
    bool had_older = std::rename(f.older, f.oldest) == 0;
    if (std::rename(f.name, f.older) != 0) {
        if (had_older) std::rename(f.oldest, f.older);
        return false;
    }
    std::FILE* fresh = open_for_appending(f.name);
    if (!fresh) {
        std::rename(f.older, f.name);
        if (had_older) std::rename(f.oldest, f.older);
        return false;
    }
    if (had_older) remove_in_the_background(f.oldest);
    std::fclose(f.file);
    f.file = fresh;
    f.record.size = 0;
    return true;
}

// Whole lines to a bounded file, moving it aside whenever the next lines would pass its bound.
// A single line longer than the bound goes to a file of its own.
void write_lines(Machine& m, PrintFile f, std::string_view bytes) {
    PrintFileRecord& r = f.record;
    bool may_move = true;  // once a move failed, this write goes past the bound
    while (!bytes.empty()) {
        std::size_t take = bytes.size();
        if (r.bound != 0 && may_move && r.size + take > r.bound)
            r.size = size_on_disk(f.file, r.size);
        if (r.bound != 0 && may_move && r.size + take > r.bound) {
            std::size_t room = r.size < r.bound ? static_cast<std::size_t>(r.bound - r.size) : 0;
            take = whole_lines_within(bytes, room);
            if (take == 0 && r.size > 0) {
                may_move = move_aside(f);
                continue;
            }
            if (take == 0) {  // a line longer than the bound, in a new file of its own
                std::size_t end = bytes.find('\n');
                take = end == std::string_view::npos ? bytes.size() : end + 1;
            }
        }
        if (!write_part(m, f, bytes.substr(0, take))) {
            count_lost(m, r, r.first_error, lines_in(bytes.substr(take)));
            return;
        }
        bytes.remove_prefix(take);
    }
}

std::string lost_note(const char* name, const char* what, const PrintFileRecord& r) {
    return std::string(name) + ": " + std::to_string(r.lines_lost) + " " + what +
           (r.lines_lost == 1 ? " was" : " were") + " not written (" +
           file_error_text(r.first_error) + "); the file ends with the last whole line written";
}

}  // namespace

void hand_over_trace_lines(Machine& m) {
    TraceBlock& t = m.trace;
    if (t.used == 0 || !m.trace_file) return;
    std::string_view lines(t.block.data(), t.used);
    t.used = 0;
    write_lines(m, print_file_of(m, m.trace_file), lines);
}

void append_to_file(Machine& m, std::FILE*& file, std::string_view bytes, bool) {
    if (file) write_lines(m, print_file_of(m, file), bytes);
}

void flush_print_files(Machine& m) {
    hand_over_trace_lines(m);
    // Only what was put in a stdio buffer by hand can still be waiting there.
    for (std::FILE** file : {&m.print_file, &m.trace_file}) {
        if (!*file || __fpending(*file) == 0) continue;
        PrintFile f = print_file_of(m, *file);
        write_part(m, f, {});
    }
}

void remove_print_file_leftovers() {
    for (const char* leftover : {"lumo.prn.1.old", "lumodbg.prn.1.old"}) {
        struct stat st {};
        if (::lstat(leftover, &st) == 0 && S_ISREG(st.st_mode)) ::unlink(leftover);
    }
}

std::vector<std::string> print_file_losses(const Machine& m) {
    std::vector<std::string> notes;
    if (m.print_record.lines_lost > 0)
        notes.push_back(lost_note("lumo.prn", "lines of the tape", m.print_record));
    if (m.trace_record.lines_lost > 0)
        notes.push_back(lost_note("lumodbg.prn", "trace lines", m.trace_record));
    return notes;
}

}  // namespace lumo
