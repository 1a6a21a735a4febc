// Each card test: a fresh machine on the headless platform in its own temporary folder with
// an empty schede/, and helpers to build programs and to read and write card files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/machine.hpp"
#include "platform/headless.hpp"

namespace lumo::testing {

class CardTest : public ::testing::Test {
  public:
    HeadlessPlatform pf;
    Machine m;
    std::filesystem::path old_dir, dir;

    void SetUp() override {
        m.pf = &pf;
        old_dir = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumo_cards_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::filesystem::current_path(dir);
        std::filesystem::create_directory("schede");
    }
    void TearDown() override {
        std::filesystem::current_path(old_dir);
        std::filesystem::remove_all(dir);
    }

    // Steps from `first` on; the rest of program memory is left as it is.
    void put_steps(int first, const std::vector<std::string>& texts) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            m.steps[static_cast<std::size_t>(first) + i] = texts[i];
    }
    void set_switches(const std::string& record, const std::string& program) {
        m.record_switch = record;
        m.program_switch = program;
        derive_switches(m);
    }
    std::vector<std::string> steps(int first, int last) const {
        return {m.steps.begin() + first, m.steps.begin() + last + 1};
    }
};

// Lines joined with CR LF after each.
inline std::string crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

inline std::string file_bytes(const std::filesystem::path& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void put_file(const std::filesystem::path& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

// n step texts that differ from one another: "A+", "B+", ... cycling.
inline std::vector<std::string> numbered_steps(int n) {
    static const std::vector<std::string> pool = {"A+",    "B-",    "Cx", "D\xF6", "E\xFB",
                                                  "F\x19", "R\x18", "S",  "AV",    "/V"};
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back(pool[static_cast<std::size_t>(i) % pool.size()]);
    return v;
}

// Prints a case of a table as its name (brought into each test file's namespace).
template <class Case>
requires requires(const Case& c) {
    c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Names the cases of a table by their `name` field.
template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& p) {
    return p.param.name;
}

}  // namespace lumo::testing
