// Files as the machine's folder holds them: whole files written so that a failure never
// leaves a half-written one in place, files read without ever waiting on something that is
// no file (a FIFO, a device), and the print files kept from following a planted link.
#pragma once

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

namespace lumo {

// errno when a file is refused for being neither a regular file nor a folder (a FIFO, a
// device, a socket); a folder gives EISDIR, and a symbolic link where none is followed ELOOP.
inline constexpr int not_a_regular_file = EINVAL;

// What went wrong, for a message: "not a regular file", "a symbolic link", "a folder", or
// strerror.
std::string file_error_text(int error);

// Opens a regular file (or a symbolic link to one) for reading; anything else is refused
// before it is opened, so a FIFO or a device is never waited on or read. nullptr with errno
// set when refused or not opened.
std::FILE* open_for_reading(const std::string& path);

// Opens a regular file for appending, creating it when missing. A symbolic link there is
// refused (ELOOP), never followed, and so is anything that is not a regular file.
std::FILE* open_for_appending(const std::string& path);

// Empties a regular file in place, never following a symbolic link there; false (errno set)
// when it is missing, refused or cannot be emptied.
bool empty_file(const std::string& path);

// Writes every byte to fd, going on after interrupted or short writes; false (errno set) on
// a failed write.
bool write_all(int fd, std::string_view bytes);

// Replaces a file with the bytes through a temporary file in the same folder (named
// "<path>.XXXXXX"), renamed over it only once complete and on disk, and the folder then forced
// to the disk so that the rename survives a crash too; false (errno set) when that fails: the
// old file untouched, or, when only the folder could not be synced, the new one in place but
// perhaps not on disk. The temporary has an unpredictable name made with O_EXCL, and the
// rename replaces whatever stands at the path, a symbolic link included, so no planted link is
// ever followed. The new file keeps the permission bits of the regular file it replaces (and
// its group, when the user owns that file); a new name gets 0666 less the umask. A file that
// is not `durable` (the screen save, gone a moment later) is not forced to the disk.
bool replace_file(const std::string& path, const std::string& bytes, bool durable = true);

// Creates a file the path does not name yet, the same way: whole and on disk under its name,
// or not there at all, however the program ends meanwhile. Whatever stands at the path (even
// a dangling link) is kept: false with EEXIST.
bool create_file(const std::string& path, const std::string& bytes);

// Forces the folder that holds `path` to the disk (a rename in it is durable only then);
// false with errno set when that fails.
bool sync_folder_of(const std::string& path);

}  // namespace lumo
