// A fresh machine on the headless platform for each test, working in a fresh temporary
// folder, with helpers that read rows of screen memory back as text and attributes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/machine.hpp"
#include "platform/headless.hpp"
#include "screen/screen.hpp"

namespace lumo::testing {

class ScreenTest : public ::testing::Test {
  protected:
    HeadlessPlatform pf;
    Machine m;
    std::filesystem::path old_dir, dir;

    void SetUp() override {
        m.pf = &pf;
        old_dir = std::filesystem::current_path();
        std::string tmpl = (std::filesystem::temp_directory_path() / "lumo_screen_XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        ASSERT_NE(mkdtemp(buf.data()), nullptr);
        dir = buf.data();
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        std::filesystem::current_path(old_dir);
        std::filesystem::remove_all(dir);
    }

    // n characters of row r from column c.
    std::string chars(int r, int c, int n) const {
        std::string s;
        for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(pf.char_at(r, c + i)));
        return s;
    }
    std::vector<int> attrs(int r, int c, int n) const {
        std::vector<int> v;
        for (int i = 0; i < n; ++i) v.push_back(pf.attr_at(r, c + i));
        return v;
    }
    // Every cell a distinct-looking character and attribute, to see what a drawing changed.
    void fill_pattern() {
        for (int i = 0; i < screen_bytes; i += 2) {
            pf.video[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>('A' + (i / 2) % 26);
            pf.video[static_cast<std::size_t>(i + 1)] =
                static_cast<std::uint8_t>(0x10 + (i / 2) % 7);
        }
    }
    static void write_file(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static bool exists(const std::string& name) { return std::filesystem::exists(name); }
};

// Names parameterised cases by their `name` member.
struct CaseName {
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& param_info) const {
        return param_info.param.name;
    }
};

inline std::vector<int> same(int n, int value) {
    return std::vector<int>(static_cast<std::size_t>(n), value);
}

}  // namespace lumo::testing
