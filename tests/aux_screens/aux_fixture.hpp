// Each test of the auxiliary screens: a fresh machine on the headless platform in its own
// temporary folder with schermi/, small hand-built pictures, and a script of actions run each
// time a screen waits for input with none queued.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/machine.hpp"
#include "platform/headless.hpp"
#include "screen/screen.hpp"
#include "tests/support/test_support.hpp"

namespace lumo::testing {

using Screen = std::array<std::uint8_t, screen_bytes>;

// Every cell the character and attribute given.
inline Screen plain_screen(char ch, std::uint8_t attr) {
    Screen s{};
    for (std::size_t i = 0; i < s.size(); i += 2) {
        s[i] = static_cast<std::uint8_t>(ch);
        s[i + 1] = attr;
    }
    return s;
}

inline void put_cell(Screen& s, int row, int col, std::uint8_t ch) {
    s[static_cast<std::size_t>(Platform::offset(row, col))] = ch;
}

// A picture file: the 7-byte header for the colour text screen, then the image.
inline void put_picture(const std::string& name, const Screen& s) {
    std::string bytes = {'\xFD', '\x00', '\xB8', '\x00', '\x00', '\xA0', '\x0F'};
    bytes.append(reinterpret_cast<const char*>(s.data()), s.size());
    put_file(name, bytes);
}

// The headless platform that also keeps every frame shown with present(true), and runs a
// stand-in for the text editor.
class TestPlatform : public HeadlessPlatform {
  public:
    std::vector<Screen> frames;
    std::function<void()> editor;
    void present(bool now) override {
        HeadlessPlatform::present(now);
        if (now) frames.push_back(video);
    }
    int run_command(const std::string& command_line) override {
        int status = HeadlessPlatform::run_command(command_line);
        if (editor) editor();
        return status;
    }
    // Whether some frame showed the cells of a row with the attribute.
    bool shown_with(int row, int left, int right, std::uint8_t attr) const {
        for (const auto& f : frames) {
            bool all = true;
            for (int c = left; c <= right; ++c)
                all = all && f[static_cast<std::size_t>(offset(row, c)) + 1] == attr;
            if (all) return true;
        }
        return false;
    }
};

class AuxTest : public ::testing::Test {
  public:
    TestPlatform pf;
    Machine m;
    WorkFolder work;
    std::vector<std::function<void()>> actions;
    std::size_t next_action = 0;
    Screen main_screen{};

    void SetUp() override {
        m.pf = &pf;
        work.enter("lumo_aux");
        std::filesystem::create_directory("schermi");
        std::filesystem::create_directory("schede");
        main_screen = plain_screen('m', 0x71);
        pf.video = main_screen;
        pf.refill = [this] {
            if (next_action == actions.size()) return false;
            actions[next_action++]();
            return true;
        };
        mouse_show(m);
    }
    void TearDown() override {
        close_print_files(m);
        work.leave();
    }

    std::string chars(int r, int c, int n) const { return row_chars(pf, r, c, n); }
    std::vector<int> attrs(int r, int c, int n) const { return row_attrs(pf, r, c, n); }
    // Back on the main screen with nothing left behind.
    void expect_main_screen_back() {
        EXPECT_EQ(pf.video, main_screen);
        EXPECT_FALSE(std::filesystem::exists("lumo.$$$"));
        EXPECT_TRUE(pf.mouse.cursor_shown());
    }
};

}  // namespace lumo::testing
