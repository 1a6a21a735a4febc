/*
 * Drives a program inside a tmux server of its own by running the tmux command line once per
 * request and reading what it prints. start() writes the server's configuration and launches the
 * pane; the input, screen and status calls come after it and reach that pane through socket_ and
 * target_. Screens are captured as text and parsed with the remembered cols_ and rows_, so these
 * must follow the pane's size. tmux reports nothing by itself here, so waiting means asking again
 * and again.
 */
#include "tests/harness/tmux_session.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace lumo::test {
namespace {

constexpr auto poll_interval = std::chrono::milliseconds(10);

// Runs argv with a clean environment for tmux and returns its standard output.
std::string run(const std::vector<std::string>& argv, int* status) {
    int out[2];
    // Close-on-exec keeps stray copies of the write end out of the program that is run; the read
    // loop ends only when the last copy is closed.
    if (pipe2(out, O_CLOEXEC) != 0) {
        if (status) *status = -1;
        return "";
    }
    pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) dup2(devnull, STDERR_FILENO), dup2(devnull, STDIN_FILENO);
        // An inherited TMUX would tie the client to a session the tests themselves run in. LC_ALL
        // goes too, since it would override LANG.
        unsetenv("TMUX");
        setenv("LANG", "C.UTF-8", 1);
        unsetenv("LC_ALL");
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // _exit leaves the parent's copied stdio buffers and exit handlers alone. 127 is the
        // shell's own code for a command that cannot be run.
        _exit(127);
    }
    // With the parent's write end still open, read would never report end of file.
    close(out[1]);
    std::string text;
    char buf[4096];
    // The output is drained before waitpid, because a child that fills the pipe would block while
    // the parent waited for it to end.
    for (;;) {
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int st = 0;
    // After a failed fork child is -1, which waitpid would take to mean any child of this process.
    if (child < 0)
        st = -1;
    else
        while (waitpid(child, &st, 0) < 0 && errno == EINTR) {
        }
    // A child ended by a signal has no exit code and gives -1, as a failed fork does.
    if (status) *status = child < 0 ? -1 : WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return text;
}

// Only the end is trimmed: tmux's "1\n" becomes "1", which the flag queries compare with.
std::string trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

}  // namespace

std::string make_temp_folder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the final name over the X's, so it needs a writable buffer ending in NUL.
    // Failure gives "", which start() refuses.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) return "";
    return buf.data();
}

void remove_folder(const std::string& path) {
    // With ec, a failed removal is not thrown, which matters because the destructor calls this.
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
}

std::string read_text_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool TmuxSession::tmux_available() {
    int status = 0;
    run({"tmux", "-V"}, &status);
    return status == 0;
}

TmuxSession::TmuxSession() {
    dir_ = make_temp_folder("lumo-tmux");
    socket_ = dir_ + "/socket";
}

TmuxSession::~TmuxSession() {
    // The server goes first, while the folder still holds the socket that reaches it.
    if (started_) tmux({"kill-server"});
    remove_folder(dir_);
}

std::string TmuxSession::tmux(const std::vector<std::string>& args, int* status) {
    std::vector<std::string> argv = {"tmux", "-u", "-S", socket_};
    argv.insert(argv.end(), args.begin(), args.end());
    return run(argv, status);
}

bool TmuxSession::start(const std::vector<std::string>& argv, const std::string& folder,
                        const TmuxOptions& options) {
    if (dir_.empty() || argv.empty()) return false;
    cols_ = options.cols, rows_ = options.rows;
    // The options must hold before the program starts, so they go in the server's own file.
    std::string conf = dir_ + "/tmux.conf";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // tmux reads it.
    std::ofstream(conf) << "set -g status off\n"
                        << "set -g remain-on-exit on\n"
                        << "set -g history-limit 0\n"
                        << "set -g default-terminal \"" << options.term << "\"\n";
    std::vector<std::string> args = {"-f",          conf,
                                     "new-session", "-d",
                                     "-s",          target_,
                                     "-x",          std::to_string(cols_),
                                     "-y",          std::to_string(rows_),
                                     "-c",          folder,
                                     "-e",          "LANG=C.UTF-8"};
    for (const auto& [name, value] : options.env)
        args.insert(args.end(), {"-e", name + "=" + value});
    // tmux now and then never learns how its pane's program ended (the status stays empty
    // even long after the pane is dead), so a small shell runs the program and writes its
    // status to a file; pid() and kill() reach the program itself, the shell's one child.
    status_file_ = dir_ + "/exit_status";
    // A status left by an earlier start() would be taken for this program's.
    std::filesystem::remove(status_file_);
    // $1 is the status file; after the shift, "$@" is the program with its arguments unsplit. The
    // status is written to a .part file and renamed, so a reader finds either no file or a whole
    // one: exit code 3 gives "3".
    args.insert(args.end(), {"/bin/sh", "-c",
                             "f=$1; shift; \"$@\"; echo $? >\"$f.part\"; mv \"$f.part\" \"$f\"",
                             "sh", status_file_});
    args.insert(args.end(), argv.begin(), argv.end());
    int status = 0;
    std::vector<std::string> full = {"tmux", "-u", "-S", socket_};
    full.insert(full.end(), args.begin(), args.end());
    run(full, &status);
    // Set even when the command failed, so that the destructor still kills a server that did come
    // up.
    started_ = true;
    return status == 0;
}

std::string TmuxSession::pane_format(const std::string& format) {
    return trim(tmux({"display-message", "-p", "-t", target_, format}));
}

bool TmuxSession::mouse_sgr() {
    return pane_format("#{mouse_sgr_flag}") == "1";
}
bool TmuxSession::mouse_all_motion() {
    return pane_format("#{mouse_all_flag}") == "1";
}

// SGR puts the column before the row: the left button released at row 5, column 10 sends ESC
// [<0;10;5m.
void TmuxSession::send_mouse(int code, int row, int col, bool is_release) {
    std::string seq;
    if (mouse_sgr()) {
        seq = "\033[<" + std::to_string(code) + ";" + std::to_string(col) + ";" +
              std::to_string(row) + (is_release ? "m" : "M");
    } else {
        // X10 bytes: a release names no button.
        int b = is_release ? 3 | (code & ~3) : code;
        // Each value is raised by 32 to stay clear of the control characters: a left press at row
        // 5, column 10 sends the bytes 32, 42 and 37.
        seq = "\033[M";
        seq += static_cast<char>(32 + b);
        seq += static_cast<char>(32 + col);
        seq += static_cast<char>(32 + row);
    }
    // -l sends the sequence as it is, without looking it up as a key name.
    tmux({"send-keys", "-t", target_, "-l", seq});
}

void TmuxSession::press(int row, int col, int button) {
    send_mouse(button, row, col, false);
}
void TmuxSession::release(int row, int col, int button) {
    send_mouse(button, row, col, true);
}
void TmuxSession::move(int row, int col) {
    // 32 marks motion and 3 means no button, which gives 35; drag() puts the button in place of
    // the 3.
    send_mouse(32 + 3, row, col, false);
}
void TmuxSession::drag(int row, int col, int button) {
    send_mouse(32 + button, row, col, false);
}

void TmuxSession::keys(const std::string& text) {
    tmux({"send-keys", "-t", target_, "-l", text});
}
void TmuxSession::key(const std::string& name) {
    tmux({"send-keys", "-t", target_, name});
}
void TmuxSession::paste(const std::string& text) {
    // Passing the text through a file keeps it clear of the limits of a command line.
    const std::string file = dir_ + "/paste.txt";
    std::ofstream(file, std::ios::binary) << text;
    tmux({"load-buffer", "-b", "lumo_paste", file});
    tmux({"paste-buffer", "-p", "-d", "-b", "lumo_paste", "-t", target_});
}

capture::Screen TmuxSession::screen() {
    // -e keeps the colour sequences and -N the trailing blanks, which may carry a background
    // colour.
    return capture::parse_capture(tmux({"capture-pane", "-p", "-e", "-N", "-t", target_}), cols_,
                                  rows_);
}

std::string TmuxSession::row_text(int row) {
    return screen().row_text(row);
}

bool TmuxSession::wait_until(const std::function<bool()>& condition,
                             std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        // The condition is tested before the clock, so it runs at least once even with a zero
        // timeout.
        if (condition()) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(poll_interval);
    }
}

bool TmuxSession::wait_for_text(const std::string& text, std::chrono::milliseconds timeout,
                                int row) {
    return wait_until(
        [&] {
            capture::Screen s = screen();
            std::string shown = row > 0 ? s.row_text(row) : s.text();
            return shown.find(text) != std::string::npos;
        },
        timeout);
}

void TmuxSession::resize(int cols, int rows) {
    cols_ = cols, rows_ = rows;
    tmux({"resize-window", "-t", target_, "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

int TmuxSession::pid() {
    std::string p = pane_format("#{pane_pid}");
    if (p.empty()) return -1;
    // The pane's process is the shell from start(), so its first child is the program. When no
    // child is listed, the shell's own pid is returned.
    std::ifstream children("/proc/" + p + "/task/" + p + "/children");
    int child = 0;
    return children >> child && child > 0 ? child : std::atoi(p.c_str());
}

bool TmuxSession::kill(int signal) {
    int p = pid();
    // The check matters: kill with -1 would signal every process this user may signal.
    return p > 0 && ::kill(p, signal) == 0;
}

bool TmuxSession::alive() {
    return pane_format("#{pane_dead}") == "0";
}
bool TmuxSession::ended() {
    return pane_format("#{pane_dead}") == "1";
}

int TmuxSession::exit_status() {
    if (!ended()) return -1;
    // The shell writes the status just before it ends, which is what makes the pane dead.
    auto deadline = Clock::now() + std::chrono::seconds(5);
    for (;;) {
        std::ifstream in(status_file_);
        int status = -1;
        if (in >> status) return status;
        // The wait is bounded for a shell that died without writing its file; the result is then
        // -1.
        if (Clock::now() > deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace lumo::test
