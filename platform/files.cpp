#include "platform/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lumo {

namespace {

enum class Links { follow, refuse };

bool refuse(int error) {
    errno = error;
    return false;
}

// Whether the file is one to open: a regular file. Anything else is refused before it is
// opened, since opening a FIFO waits for a writer and opening a device may do something.
bool is_regular(const struct stat& st) {
    return S_ISREG(st.st_mode) || refuse(S_ISDIR(st.st_mode) ? EISDIR : not_a_regular_file);
}

// Opens a regular file with `flags`, never waiting: looked at first, opened without blocking,
// and looked at again through the descriptor, in case it was swapped for something else in
// between. -1 with errno set when refused or not opened.
int open_regular(const std::string& path, int flags, Links links) {
    struct stat st {};
    int looked = links == Links::follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (looked == 0) {
        if (links == Links::refuse && S_ISLNK(st.st_mode)) {
            errno = ELOOP;
            return -1;
        }
        if (!is_regular(st)) return -1;
    } else if (errno != ENOENT || !(flags & O_CREAT)) {
        return -1;
    }
    flags |= O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (links == Links::refuse) flags |= O_NOFOLLOW;
    int fd;
    do fd = ::open(path.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !is_regular(st)) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

std::FILE* stream_of(int fd, const char* mode) {
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, mode);
    if (!f) {
        int saved = errno;
        ::close(fd);
        errno = saved;
    }
    return f;
}

// The mode a replacing file takes: the permission bits of the regular file it replaces, or
// those of a new file.
void take_mode_of(int fd, const std::string& path) {
    struct stat old {};
    if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        // The group goes first: changing it may clear bits the mode then puts back. A group
        // the user does not belong to cannot be given, and the file takes the user's own.
        if (old.st_uid == ::geteuid() && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
            errno = 0;
        ::fchmod(fd, old.st_mode & 0777);
        return;
    }
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

}  // namespace

std::string file_error_text(int error) {
    if (error == not_a_regular_file) return "not a regular file";
    if (error == ELOOP) return "a symbolic link";
    if (error == EISDIR) return "a folder";
    return std::strerror(error);
}

std::FILE* open_for_reading(const std::string& path) {
    return stream_of(open_regular(path, O_RDONLY, Links::follow), "rb");
}

std::FILE* open_for_appending(const std::string& path) {
    return stream_of(open_regular(path, O_WRONLY | O_APPEND | O_CREAT, Links::refuse), "ab");
}

bool empty_file(const std::string& path) {
    int fd = open_regular(path, O_WRONLY, Links::refuse);
    if (fd < 0) return false;
    bool ok = ::ftruncate(fd, 0) == 0;
    int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

bool write_all(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

// The bytes in a new temporary file beside `path`, complete and (when durable) on disk, with the
// mode the file at `path` is to have; its name, or "" (errno set, nothing left) on failure.
std::string written_temporary(const std::string& path, const std::string& bytes, bool durable) {
    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return "";
    bool ok = write_all(fd, bytes) && (!durable || ::fsync(fd) == 0);
    int saved = errno;
    // mkstemp makes the file private; a card or lumo.inf keeps the mode it had.
    if (ok) take_mode_of(fd, path);
    if (::close(fd) != 0 && ok) ok = false, saved = errno;
    if (ok) return temp;
    ::unlink(temp.c_str());
    errno = saved;
    return "";
}

std::string folder_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A temporary moved to a name that must still be free: never over anything standing there.
bool rename_to_new_name(const std::string& temp, const std::string& path) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // A file system without an exclusive rename: a second name, which link never puts over
    // another file, then the temporary's own name taken away. Without hard links either (the
    // page's file system answers EMLINK), a rename once the name is seen free.
    if (::link(temp.c_str(), path.c_str()) == 0) {
        ::unlink(temp.c_str());
        return true;
    }
    if (errno != EPERM && errno != ENOSYS && errno != ENOTSUP && errno != EMLINK) return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) return refuse(EEXIST);
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

bool sync_folder_of(const std::string& path) {
    int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    int saved = errno;
    ::close(fd);
    // Some file systems cannot sync a folder at all; their renames are as durable as they get.
    if (!ok && (saved == EINVAL || saved == ENOTSUP || saved == EROFS)) ok = true;
    errno = saved;
    return ok;
}

bool replace_file(const std::string& path, const std::string& bytes, bool durable) {
    std::string temp = written_temporary(path, bytes, durable);
    if (temp.empty()) return false;
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return false;
    }
    // The rename itself is on disk only once the folder is.
    return !durable || sync_folder_of(path);
}

bool create_file(const std::string& path, const std::string& bytes) {
    std::string temp = written_temporary(path, bytes, true);
    if (temp.empty()) return false;
    if (!rename_to_new_name(temp, path)) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return false;
    }
    return sync_folder_of(path);
}

}  // namespace lumo
