// Pieces every test folder needs: a fresh temporary folder (worked in, then removed), reading
// and writing a file's bytes (a huge one as a hole), CR LF lines, reading rows of screen
// memory back, and names for the cases of a table.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/platform.hpp"

namespace lumo::testing {

// A new empty folder under the system's temporary folder, named from `prefix`, removed with
// everything in it at the end. Throws when it cannot be made (the test then fails).
class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix = "lumo_test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder from " + pattern);
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Makes a folder the current one for a scope, the way the programs find their files.
class InFolder {
  public:
    explicit InFolder(const std::filesystem::path& folder)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    std::filesystem::path previous_;
};

// A fixture's own temporary folder: enter() in SetUp makes it and works in it, leave() in
// TearDown goes back to where the test started and removes it.
class WorkFolder {
  public:
    void enter(const std::string& prefix) {
        folder_.emplace(prefix);
        inside_.emplace(folder_->path());
    }
    void leave() {
        inside_.reset();
        folder_.reset();
    }
    const std::filesystem::path& path() const { return folder_.value().path(); }

  private:
    std::optional<TempFolder> folder_;
    std::optional<InFolder> inside_;  // after folder_: gone back before the folder goes
};

// An environment variable set (or, with nullptr, unset) for a scope, and put back after it.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name_;
    std::optional<std::string> old_;
};

// The bytes of a file, "" when it cannot be read.
inline std::string file_bytes(const std::filesystem::path& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes a file of exactly these bytes, replacing what was there.
inline void put_file(const std::filesystem::path& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

// A file of `size` NUL bytes that takes no room on the disk (a hole), made in no time however
// large: what a reader makes of a huge file without a line end.
inline void put_sparse_file(const std::filesystem::path& name, std::uintmax_t size) {
    put_file(name, "");
    std::filesystem::resize_file(name, size);
}

// Lines joined with CR LF after each.
inline std::string crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

// n characters of screen row r from column c.
inline std::string row_chars(const Platform& pf, int r, int c, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(pf.char_at(r, c + i)));
    return s;
}

// The attributes of the same cells.
inline std::vector<int> row_attrs(const Platform& pf, int r, int c, int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(pf.attr_at(r, c + i));
    return v;
}

// n attributes (or anything) all of one value.
inline std::vector<int> same(int n, int value) {
    return std::vector<int>(static_cast<std::size_t>(n), value);
}

// Prints a case of a table as its name (bring it into a test file's namespace with `using`).
template <class Case>
requires requires(const Case& c) {
    c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Names parameterised cases by their `name` member.
struct CaseName {
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& param_info) const {
        return param_info.param.name;
    }
};

}  // namespace lumo::testing
