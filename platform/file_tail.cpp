#include "platform/file_tail.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace lumo {

bool keep_file_tail(const std::string& path, std::size_t limit, std::size_t keep) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || static_cast<std::size_t>(st.st_size) <= limit) return false;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    auto size = static_cast<std::size_t>(st.st_size);
    if (keep >= limit) keep = limit / 2;  // a margin below the limit, whatever was asked
    // From the byte before the newest `keep`: a line end there means no line is cut short.
    std::size_t from = size - keep - 1;
    std::string tail(size - from, '\0');
    bool read = std::fseek(in, static_cast<long>(from), SEEK_SET) == 0 &&
                std::fread(tail.data(), 1, tail.size(), in) == tail.size();
    std::fclose(in);
    if (!read) return false;
    // Up to the first line end: the byte before, or the end of a line cut short.
    std::size_t first_line = tail.find('\n');
    tail.erase(0, first_line == std::string::npos ? tail.size() : first_line + 1);
    // Rewritten in place, not replaced, so that an open appending stream follows it.
    std::FILE* out = std::fopen(path.c_str(), "r+b");
    if (!out) return false;
    bool written = std::fwrite(tail.data(), 1, tail.size(), out) == tail.size();
    written = std::fflush(out) == 0 && written;
    written = ftruncate(fileno(out), static_cast<off_t>(tail.size())) == 0 && written;
    std::fclose(out);
    return written;
}

}  // namespace lumo
