#include "platform/files.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace lumo {

bool write_all(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool replace_file(const std::string& path, const std::string& bytes, bool durable) {
    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = write_all(fd, bytes) && (!durable || ::fsync(fd) == 0);
    int saved = errno;
    if (::close(fd) != 0 && ok) ok = false, saved = errno;
    // mkstemp makes the file private; a card or lumo.inf is an ordinary file.
    if (ok) {
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(temp.c_str(), 0666 & ~mask);
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false, saved = errno;
    if (!ok) {
        std::remove(temp.c_str());
        errno = saved;
    }
    return ok;
}

}  // namespace lumo
