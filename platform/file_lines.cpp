/*
 * Reads a text file into lines while holding line count, line length and total bytes to the
 * caller's limits. The reader opens the file, refuses it by its reported size, then feeds
 * fixed-size chunks to a collector that carries an unfinished line from one chunk to the next.
 * After the last chunk the collector must be finished once more, or a last line without LF would
 * be lost. Anything left out sets one cut flag, which is copied to the result at the end.
 */
#include "platform/file_lines.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files.hpp"

namespace lumo {

namespace {

constexpr std::size_t read_chunk = 64 * 1024;

// Lines built from a file's bytes as they come, each kept to the line limit.
class LineCollector {
  public:
    // Both arguments are held by reference and must outlive the collector.
    LineCollector(std::vector<std::string>& lines, const LineBounds& bounds)
        : lines_(lines), bounds_(bounds) {}
    bool full() const { return lines_.size() >= bounds_.lines; }
    bool cut() const { return cut_; }
    void mark_cut() { cut_ = true; }
    // Takes bytes until the line count is reached; whatever is left over was cut.
    void take(const char* bytes, std::size_t size) {
        std::size_t i = 0;
        while (i < size && !full()) {
            const auto* end = static_cast<const char*>(std::memchr(bytes + i, '\n', size - i));
            std::size_t span = end ? static_cast<std::size_t>(end - (bytes + i)) : size - i;
            // One byte over the limit, so that a CR right after it is still seen.
            std::size_t room = bounds_.line_bytes + 1 - line_.size();
            // With a limit of 5, "abcde" and its CR just fill the 6 bytes of room and nothing
            // counts as cut; once the room is 0, further bytes are skipped.
            if (span > room) cut_ = true;
            line_.append(bytes + i, std::min(span, room));
            // Set even for an empty span, so that a blank line is counted.
            open_ = true;
            i += span;
            if (end) finish(), ++i;
        }
        if (i < size) cut_ = true;
    }
    // Ends the line being built; a last line without its line end still counts.
    void finish() {
        // Nothing is open right after an LF, so the closing call adds no empty line and cannot
        // exceed the line count.
        if (!open_) return;
        if (!line_.empty() && line_.back() == '\r') line_.pop_back();
        if (line_.size() > bounds_.line_bytes) line_.resize(bounds_.line_bytes), cut_ = true;
        lines_.push_back(std::move(line_));
        line_.clear();
        open_ = false;
    }

  private:
    std::vector<std::string>& lines_;
    const LineBounds& bounds_;
    std::string line_;
    bool open_ = false;
    bool cut_ = false;
};

}  // namespace

FileLines read_file_lines(const std::string& path, const LineBounds& bounds) {
    FileLines result;
    std::FILE* f = path.empty() ? nullptr : open_for_reading(path);
    if (!f) {
        result.error = path.empty() ? ENOENT : errno;
        return result;
    }
    struct stat st {};
    // If fstat fails, reading goes on and the count of bytes taken still enforces the bound.
    if (::fstat(fileno(f), &st) == 0 &&
        static_cast<std::uint64_t>(st.st_size) > bounds.file_bytes) {
        std::fclose(f);
        result.outcome = FileLines::Outcome::too_big;
        result.size = static_cast<std::uint64_t>(st.st_size);
        result.cut = true;
        return result;
    }
    result.outcome = FileLines::Outcome::read;
    LineCollector collect(result.lines, bounds);
    std::string chunk(read_chunk, '\0');
    std::uint64_t taken = 0;
    bool more = true;
    // Never past the bound, even when the file grows while it is read.
    while (more && !collect.full() && taken <= bounds.file_bytes) {
        std::size_t got = std::fread(chunk.data(), 1, chunk.size(), f);
        collect.take(chunk.data(), got);
        taken += got;
        // A short read means end of file or an error; ferror below tells which.
        more = got == chunk.size();
    }
    collect.finish();
    if (std::ferror(f)) {
        result.outcome = FileLines::Outcome::failed;
        result.error = errno ? errno : EIO;
        collect.mark_cut();
    } else if (taken > bounds.file_bytes) {
        // The last chunk may overshoot the bound, so the size here is what was read so far, and
        // the lines already collected are discarded.
        result.outcome = FileLines::Outcome::too_big;
        result.size = taken;
        result.lines.clear();
        // The line count can fill exactly at a chunk's end, where the collector saw nothing left
        // over; one more byte shows whether the file goes on.
        collect.mark_cut();
    } else if (more && std::fgetc(f) != EOF) {
        collect.mark_cut();
    }
    result.cut = collect.cut();
    std::fclose(f);
    return result;
}

std::string byte_size_text(std::uint64_t bytes) {
    constexpr std::uint64_t kib = 1024, mib = kib * 1024, gib = mib * 1024;
    // A unit is used only when it divides the size exactly: 1.5 GiB reads "1536 MiB", and 1536
    // bytes stays "1536 bytes".
    if (bytes >= gib && bytes % gib == 0) return std::to_string(bytes / gib) + " GiB";
    if (bytes >= mib && bytes % mib == 0) return std::to_string(bytes / mib) + " MiB";
    if (bytes >= kib && bytes % kib == 0) return std::to_string(bytes / kib) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::vector<std::string> split_text_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        // Steps over the LF; "a\n" thus gives one line, with no empty one after it.
        start = end + 1;
    }
    return lines;
}

}  // namespace lumo
