#include "platform/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace lumo {

FolderLock lock_machine_folder() {
    // Kept open for the rest of the process: closing it would give the lock up. Close-on-exec,
    // so that the editor started meanwhile does not hold it.
    static int held = -1;
    if (held >= 0) return FolderLock::taken;
    int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return FolderLock::not_available;
    int got;
    do got = ::flock(fd, LOCK_EX | LOCK_NB);
    while (got != 0 && errno == EINTR);
    if (got == 0) {
        held = fd;
        return FolderLock::taken;
    }
    bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? FolderLock::held_by_another : FolderLock::not_available;
}

std::string folder_in_use_message() {
    std::error_code ec;
    std::string folder = std::filesystem::current_path(ec).string();
    return "another lumosim or lumokeys is already working in " +
           (folder.empty() ? std::string("this folder") : "the folder " + folder) +
           ": one calculator at a time can use a machine folder";
}

}  // namespace lumo
