#include "platform/process_files.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

namespace lumo {

int reserve_standard_files() {
    int closed = 0;
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        closed |= 1 << fd;
        // The lowest free number is this one: the lower ones are open by now.
        int got = ::open("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
        if (got >= 0 && got != fd) ::close(got);
    }
    return closed;
}

std::string open_files_shortage(int needed) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return "";
    const auto want = static_cast<rlim_t>(needed);
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= want) return "";
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= want) {
        limit.rlim_cur = want;
        if (::setrlimit(RLIMIT_NOFILE, &limit) == 0) return "";
    }
    std::string most =
        std::to_string(limit.rlim_max == RLIM_INFINITY ? limit.rlim_cur : limit.rlim_max);
    return "only " + most + " files may be open at once (ulimit -n " + most +
           "): the calculator needs " + std::to_string(needed);
}

}  // namespace lumo
