// Helpers of the translator tests: a fresh temporary folder, working in it, and running a
// program without a shell.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumo::test {

namespace fs = std::filesystem;

// A new empty folder, removed with everything in it at the end of the test.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Makes a folder the current one for a scope, the way lumobas finds its files.
class InFolder {
  public:
    explicit InFolder(const fs::path& folder);
    ~InFolder();
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    fs::path previous_;
};

std::string read_bytes(const fs::path& file);
void write_bytes(const fs::path& file, const std::string& bytes);
// Lines joined with CR LF after each.
std::string crlf_lines(const std::vector<std::string>& lines);

struct RunResult {
    int status = -1;  // exit status, or -1 when the program did not end normally
    std::string out, err;
};

// Where a program run by run_program writes its standard output.
enum class Output { captured, closed_pipe };

// Runs argv[0] (a full path) in the folder `cwd` with `input` on standard input, never
// through a shell; killed after timeout_s seconds. With Output::closed_pipe its standard
// output is a pipe nobody reads (a reader that went away), and out stays empty.
RunResult run_program(const std::vector<std::string>& argv, const fs::path& cwd,
                      const std::string& input, int timeout_s = 60,
                      Output output = Output::captured);

}  // namespace lumo::test
