// Files as the machine's folder holds them: whole files written so that a failure never
// leaves a half-written one in place.
#pragma once

#include <string>

namespace lumo {

// Writes every byte to fd, going on after interrupted or short writes; false (errno set) on
// a failed write.
bool write_all(int fd, const std::string& bytes);

// Replaces a file with the bytes through a temporary file in the same folder, renamed over it
// only once complete and on disk; false (errno set, the old file untouched) when that fails.
// The temporary has an unpredictable name made with O_EXCL, and the rename replaces whatever
// stands at the path, a symbolic link included, so no planted link is ever followed. A file
// that is not `durable` (the screen save, gone a moment later) is not forced to the disk.
bool replace_file(const std::string& path, const std::string& bytes, bool durable = true);

}  // namespace lumo
