/*
 * Runs the command in a forked child whose input, output and errors are files in a private
 * temporary folder, then waits and reads those files back. For the two failing outputs the output
 * file is never created, so it reads back as an empty string. The argument array is finished
 * before the fork, which leaves the child only redirection, chdir and execv.
 */
#include "tests/support/run_program.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lumo::test {

RunResult run_program(const std::vector<std::string>& argv, const fs::path& cwd,
                      const std::string& input, int timeout_s, Output output) {
    TempFolder io;  // the program's own folder stays as the caller made it
    const fs::path in_file = io.path() / "stdin", out_file = io.path() / "stdout",
                   err_file = io.path() / "stderr";
    put_file(in_file, input);

    // timeout(1) ends a program that hangs; it is called by its full path, as is the program.
    std::vector<std::string> full = {"/usr/bin/timeout", std::to_string(timeout_s)};
    full.insert(full.end(), argv.begin(), argv.end());
    std::vector<char*> args;
    // These pointers lead into the strings of full, which must not grow or change from here until
    // execv.
    for (std::string& a : full) args.push_back(a.data());
    args.push_back(nullptr);

    int gone_reader[2] = {-1, -1};
    if (output == Output::closed_pipe) {
        if (pipe(gone_reader) != 0) throw std::runtime_error("pipe failed");
        // Closed before the fork, so neither process holds a read end and writing meets a broken
        // pipe.
        close(gone_reader[0]);
    }
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        signal(SIGPIPE, SIG_DFL);  // as a shell would start it
        int fd_in = open(in_file.c_str(), O_RDONLY);
        int fd_out = output == Output::closed_pipe ? gone_reader[1]
                     : output == Output::full_device
                         ? open("/dev/full", O_WRONLY)
                         : open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int fd_err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // _exit leaves the stdio buffers copied from the test process unflushed.
        if (fd_in < 0 || fd_out < 0 || fd_err < 0 || chdir(cwd.c_str()) != 0) _exit(126);
        dup2(fd_in, 0), dup2(fd_out, 1), dup2(fd_err, 2);
        execv(args[0], args.data());
        _exit(127);
    }
    if (gone_reader[1] >= 0) close(gone_reader[1]);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    RunResult result;
    // A program that runs out of time gives timeout's own status, 124, not -1.
    if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
    result.out = file_bytes(out_file);
    result.err = file_bytes(err_file);
    return result;
}

}  // namespace lumo::test
