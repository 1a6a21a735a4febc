// A library put before the C library (LD_PRELOAD) of a program under test, to play the faults
// of a disk and of a process killed at the worst moment. Set in the environment:
//   LUMO_SHIM_FAIL_FSYNC=1    every fsync of a regular file fails with EIO (a failing disk)
//   LUMO_SHIM_KILL_AT_WRITE=N the Nth write to a regular file writes half its bytes, and the
//                             process is killed (SIGKILL) right after
//   LUMO_SHIM_LOG=path        one line appended there for each fsync ("fsync file P", "fsync
//                             folder P"), rename and link ("rename A B"), with absolute paths
// Built without the sanitizers: it runs before their runtime is there.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <typename F>
F next_of(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

std::atomic<long> regular_writes{0};

bool is_regular(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

std::string path_of_fd(int fd) {
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : "?";
}

std::string absolute(const char* path) {
    if (path[0] == '/') return path;
    char here[4096];
    return std::string(getcwd(here, sizeof here) ? here : "?") + "/" + path;
}

void log_line(const std::string& line) {
    const char* log = std::getenv("LUMO_SHIM_LOG");
    if (!log || !*log) return;
    static auto real_open = next_of<int (*)(const char*, int, ...)>("open");
    static auto real_write = next_of<ssize_t (*)(int, const void*, size_t)>("write");
    int fd = real_open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    std::string text = line + "\n";
    ssize_t ignored = real_write(fd, text.data(), text.size());
    (void)ignored;
    close(fd);
}

long kill_at_write() {
    const char* n = std::getenv("LUMO_SHIM_KILL_AT_WRITE");
    return n ? std::atol(n) : 0;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t count) {
    static auto real = next_of<ssize_t (*)(int, const void*, size_t)>("write");
    static const long kill_at = kill_at_write();
    if (kill_at > 0 && count > 0 && is_regular(fd) && ++regular_writes == kill_at) {
        ssize_t ignored = real(fd, buf, count / 2);
        (void)ignored;
        raise(SIGKILL);
    }
    return real(fd, buf, count);
}

int fsync(int fd) {
    static auto real = next_of<int (*)(int)>("fsync");
    bool regular = is_regular(fd);
    log_line(std::string("fsync ") + (regular ? "file " : "folder ") + path_of_fd(fd));
    const char* fail = std::getenv("LUMO_SHIM_FAIL_FSYNC");
    if (regular && fail && std::strcmp(fail, "1") == 0) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

int rename(const char* from, const char* to) {
    static auto real = next_of<int (*)(const char*, const char*)>("rename");
    log_line("rename " + absolute(from) + " " + absolute(to));
    return real(from, to);
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned int flags) {
    static auto real =
        next_of<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    log_line("rename " + absolute(from) + " " + absolute(to));
    return real(from_dir, from, to_dir, to, flags);
}

int link(const char* from, const char* to) {
    static auto real = next_of<int (*)(const char*, const char*)>("link");
    log_line("rename " + absolute(from) + " " + absolute(to));
    return real(from, to);
}

}  // extern "C"
