// The one reader of the machine's text files as lines (cards, lumo.inf, lumo.asc, the
// translator's listings, table and libraries), within bounds that each kind of file gives:
// a huge, binary or endless file costs a bounded time and memory, never more.
//
//   LF ends a line; a CR just before it is dropped, and so is one at the very end of a last
//   line without its LF (which still counts); every other byte, NUL included, is the line's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

// How much of a text file is read: at most `lines` lines, each cut to `line_bytes` bytes (the
// rest of a longer line is skipped), from a file of at most `file_bytes`. A larger file is
// refused before anything of it is read, since even skipping a line's bytes takes their time:
// each kind of file sets this bound far above what the format holds.
struct LineBounds {
    std::size_t lines;
    std::size_t line_bytes;
    std::uint64_t file_bytes;
};

struct FileLines {
    enum class Outcome {
        read,        // the lines within the bounds
        not_opened,  // no regular file could be opened (error tells why)
        too_big,     // larger than the bound, nothing read (size tells how large)
        failed,      // a read failed part-way: the lines before it (error tells why)
    };
    Outcome outcome = Outcome::not_opened;
    int error = 0;           // errno, when not opened or failed
    std::uint64_t size = 0;  // the file's size, when too big
    std::vector<std::string> lines;
    // Something of the file was left out: the end of a longer line, lines past the count, or
    // (too big, failed) the whole file or its rest.
    bool cut = false;
};

// Opens the file as open_for_reading does (a regular file only, never waited on) and reads it
// within the bounds.
FileLines read_file_lines(const std::string& path, const LineBounds& bounds);

// Text already in memory split into lines by the same rule, all of them.
std::vector<std::string> split_text_lines(std::string_view text);

// A size for a message: "64 KiB", "1 MiB", or the bytes ("1048577 bytes").
std::string byte_size_text(std::uint64_t bytes);

}  // namespace lumo
