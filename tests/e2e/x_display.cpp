/*
 * Starts an Xvfb server on a free display number and runs other programs on it as child processes.
 * The constructor tries numbers until a server's socket appears; number_ is set only then, so ok()
 * has to be checked before a program is started. Programs go through start_program: run and output
 * wait for theirs, while spawn records the pid in children_ until ended or the destructor reaps
 * it. The destructor ends the children before the server they draw on.
 */
#include "tests/e2e/x_display.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace lumo::e2e {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The message at the end of the constructor spells out this range, 121 to 160; change both
// together.
constexpr int first_display = 121, displays_tried = 40;
constexpr auto server_start_timeout = 5s;

// The pointers lead into argv's own strings, so argv must outlive the result. The closing null is
// what execvp stops at.
std::vector<char*> c_argv(const std::vector<std::string>& argv) {
    std::vector<char*> v;
    for (const auto& a : argv) v.push_back(const_cast<char*>(a.c_str()));
    v.push_back(nullptr);
    return v;
}

// fork and exec with DISPLAY set, in a process group of its own; output to /dev/null unless
// out_fd is given.
pid_t start_program(const std::vector<std::string>& argv, const std::string& display,
                    const std::string& folder, int out_fd = -1) {
    std::vector<char*> args = c_argv(argv);
    pid_t pid = fork();
    // The parent leaves here with the child's pid, or -1 when fork failed; the rest runs in the
    // child.
    if (pid != 0) return pid;
    setpgid(0, 0);
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    // _exit skips the exit handlers and buffered output copied from the test process.
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(out_fd >= 0 ? out_fd : null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execvp(args[0], args.data());
    _exit(127);
}

// Retries when a signal interrupts the wait. A program killed by a signal gives -1, like a failed
// wait.
int wait_status(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool display_taken(int n) {
    std::error_code ec;
    return fs::exists("/tmp/.X" + std::to_string(n) + "-lock", ec) ||
           fs::exists("/tmp/.X11-unix/X" + std::to_string(n), ec);
}

}  // namespace

bool programs_found(const std::vector<std::string>& names, std::string& missing) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (const auto& name : names) {
        bool found = false;
        // The <= lets an empty last entry be looked at too; an empty entry means the current
        // folder.
        for (std::size_t start = 0; !found && start <= dirs.size();) {
            std::size_t end = dirs.find(':', start);
            if (end == std::string::npos) end = dirs.size();
            fs::path p = fs::path(dirs.substr(start, end - start)) / name;
            found = access(p.c_str(), X_OK) == 0;
            start = end + 1;
        }
        if (!found) {
            missing = name;
            return false;
        }
    }
    return true;
}

XDisplay::XDisplay() {
    std::string missing;
    if (!programs_found({"Xvfb"}, missing)) {
        why_not_ = "Xvfb is not installed";
        return;
    }
    for (int n = first_display; n < first_display + displays_tried; ++n) {
        if (display_taken(n)) continue;
        pid_t pid = start_program(
            {"Xvfb", ":" + std::to_string(n), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
            "", "");
        auto deadline = std::chrono::steady_clock::now() + server_start_timeout;
        bool up = false, died = false;
        while (!up && !died && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
            int status = 0;
            // This call also reaps a server that has exited, so the kill below is left out then:
            // its pid may already belong to another process.
            died = waitpid(pid, &status, WNOHANG) == pid;
            std::error_code ec;
            up = !died && fs::exists("/tmp/.X11-unix/X" + std::to_string(n), ec);
        }
        if (up) {
            number_ = n, server_ = pid;
            return;
        }
        if (!died) kill(pid, SIGKILL), wait_status(pid);
    }
    why_not_ = "no X server could be started on displays :121 to :160";
}

XDisplay::~XDisplay() {
    for (pid_t pid : children_) {
        // The negative pid reaches the whole process group, so what a terminal has started goes
        // with it.
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (server_ > 0) {
        kill(server_, SIGTERM);
        wait_status(server_);
    }
}

pid_t XDisplay::spawn(const std::vector<std::string>& argv, const std::string& folder) {
    pid_t pid = start_program(argv, name(), folder);
    if (pid > 0) children_.push_back(pid);
    return pid;
}

bool XDisplay::ended(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid) return false;
    // A reaped pid must leave the list, or the destructor could kill an unrelated group that has
    // got the same number.
    children_.erase(std::remove(children_.begin(), children_.end(), pid), children_.end());
    return true;
}

int XDisplay::run(const std::vector<std::string>& argv) {
    pid_t pid = start_program(argv, name(), "");
    return pid > 0 ? wait_status(pid) : -1;
}

std::string XDisplay::output(const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    pid_t pid = start_program(argv, name(), "", fds[1]);
    // While the parent holds this end open, read would not see the end of the output.
    close(fds[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    // Waiting comes after reading: a program that fills the pipe would otherwise block and not
    // end.
    if (pid > 0) wait_status(pid);
    return out;
}

}  // namespace lumo::e2e
