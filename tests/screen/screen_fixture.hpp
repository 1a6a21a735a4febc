// A fresh machine on the headless platform for each test, working in a fresh temporary
// folder, with helpers that read rows of screen memory back as text and attributes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/machine.hpp"
#include "platform/headless.hpp"
#include "screen/screen.hpp"
#include "tests/support/test_support.hpp"

namespace lumo::testing {

class ScreenTest : public ::testing::Test {
  protected:
    HeadlessPlatform pf;
    Machine m;
    WorkFolder work;

    void SetUp() override {
        m.pf = &pf;
        work.enter("lumo_screen");
    }
    void TearDown() override { work.leave(); }

    // n characters of row r from column c.
    std::string chars(int r, int c, int n) const { return row_chars(pf, r, c, n); }
    std::vector<int> attrs(int r, int c, int n) const { return row_attrs(pf, r, c, n); }
    // Every cell a distinct-looking character and attribute, to see what a drawing changed.
    void fill_pattern() {
        for (int i = 0; i < screen_bytes; i += 2) {
            pf.video[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>('A' + (i / 2) % 26);
            pf.video[static_cast<std::size_t>(i + 1)] =
                static_cast<std::uint8_t>(0x10 + (i / 2) % 7);
        }
    }
    static bool exists(const std::string& name) { return std::filesystem::exists(name); }
};

}  // namespace lumo::testing
