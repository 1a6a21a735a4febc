// Helpers of the translator tests: a fresh temporary folder, working in it (the way lumobas
// finds its files), and running a program without a shell.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_support.hpp"

namespace lumo::test {

namespace fs = std::filesystem;

using lumo::testing::crlf;
using lumo::testing::file_bytes;
using lumo::testing::InFolder;
using lumo::testing::put_file;
using lumo::testing::TempFolder;

struct RunResult {
    int status = -1;  // exit status, or -1 when the program did not end normally
    std::string out, err;
};

// Where a program run by run_program writes its standard output.
enum class Output { captured, closed_pipe, full_device };

// Runs argv[0] (a full path) in the folder `cwd` with `input` on standard input, never
// through a shell; killed after timeout_s seconds. With Output::closed_pipe its standard
// output is a pipe nobody reads (a reader that went away), with Output::full_device
// /dev/full (every write fails as on a full disk); out then stays empty.
RunResult run_program(const std::vector<std::string>& argv, const fs::path& cwd,
                      const std::string& input, int timeout_s = 60,
                      Output output = Output::captured);

}  // namespace lumo::test
