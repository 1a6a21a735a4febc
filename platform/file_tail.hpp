// A text file kept to a bounded size by dropping its oldest lines, for a place where an
// append-only file must not grow without end (the print files of the web page, held in the
// page's memory).
#pragma once

#include <cstddef>
#include <string>

namespace lumo {

// When the file holds more than `limit` bytes, it is cut to its newest whole lines within
// `keep` bytes (below the limit, so that a cut comes once per limit - keep bytes written, not
// on every line; a keep at or above the limit is taken as half of it). The file stays the same
// file: a stream that appends to it goes on at its new end. A file that is missing or within the
// limit is left alone; true when it was cut.
bool keep_file_tail(const std::string& path, std::size_t limit, std::size_t keep);

}  // namespace lumo
