#include "translator/text_files.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/files.hpp"

namespace lumo {

namespace {

constexpr std::size_t read_chunk = 64 * 1024;

// Lines built from a file's bytes as they come, each kept to the line limit.
class LineCollector {
  public:
    explicit LineCollector(std::vector<std::string>& lines) : lines_(lines) {}
    bool full() const { return lines_.size() >= max_text_lines; }
    // Something of the file was left out: the end of a long line, or lines past the count.
    bool cut() const { return cut_; }
    // Takes bytes until the line count is reached; the rest is not looked at.
    void take(const char* bytes, std::size_t size) {
        std::size_t i = 0;
        while (i < size && !full()) {
            const auto* end = static_cast<const char*>(std::memchr(bytes + i, '\n', size - i));
            std::size_t span = end ? static_cast<std::size_t>(end - (bytes + i)) : size - i;
            std::size_t room = max_text_line_bytes + 1 - line_.size();
            if (span > room) cut_ = true;
            line_.append(bytes + i, std::min(span, room));
            open_ = true;
            i += span;
            if (end) finish(), ++i;
        }
        if (i < size) cut_ = true;
    }
    void mark_cut() { cut_ = true; }
    // A last line without its line end still counts.
    void finish() {
        if (!open_) return;
        if (!line_.empty() && line_.back() == '\r') line_.pop_back();
        if (line_.size() > max_text_line_bytes) line_.resize(max_text_line_bytes), cut_ = true;
        lines_.push_back(std::move(line_));
        line_.clear();
        open_ = false;
    }

  private:
    std::vector<std::string>& lines_;
    std::string line_;  // one byte over the limit at most, so that a CR at the limit is seen
    bool open_ = false;
    bool cut_ = false;
};

}  // namespace

std::vector<std::string> split_text_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::optional<std::vector<std::string>> read_text_lines(const std::string& path, bool* cut) {
    // Only a regular file: a folder holds no lines, and a FIFO or a device would be waited on
    // or read without end.
    std::FILE* f = path.empty() ? nullptr : open_for_reading(path);
    if (!f) return std::nullopt;
    std::vector<std::string> lines;
    LineCollector collect(lines);
    std::string chunk(read_chunk, '\0');
    bool more = true;
    while (more && !collect.full()) {
        std::size_t got = std::fread(chunk.data(), 1, chunk.size(), f);
        collect.take(chunk.data(), got);
        more = got == chunk.size();
    }
    collect.finish();
    if (std::ferror(f) || (more && std::fgetc(f) != EOF)) collect.mark_cut();
    if (cut) *cut = collect.cut();
    std::fclose(f);
    return lines;
}

void write_line(std::ostream& out, const std::string& line) {
    out << line << "\r\n";
}

}  // namespace lumo
