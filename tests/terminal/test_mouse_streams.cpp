// Mouse reports as real terminals sent them (recorded under Xvfb, files in mouse_streams/),
// read the way the terminal back end reads them: each terminal's presses are exactly the
// presses of the hand, and no motion, drag or wheel presses anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/mouse_driver.hpp"
#include "terminal/terminal_input.hpp"
#include "tests/terminal/curses_fixture.hpp"

namespace lumo {
namespace {

namespace fs = std::filesystem;

struct Recording {
    std::string term;
    std::vector<std::string> presses;                 // "left" / "right", in order
    std::vector<std::pair<long, std::string>> reads;  // ms since the start, bytes
};

std::string from_hex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

Recording read_recording(const fs::path& file) {
    Recording r;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "term") {
            words >> r.term;
        } else if (first == "presses") {
            for (std::string p; words >> p;) r.presses.push_back(p);
        } else {
            std::string hex;
            words >> hex;
            r.reads.emplace_back(static_cast<long>(std::stod(first) * 1000), from_hex(hex));
        }
    }
    return r;
}

std::vector<fs::path> recordings() {
    std::vector<fs::path> files;
    for (const auto& e :
         fs::directory_iterator(fs::path(LUMO_SOURCE_DIR) / "tests" / "terminal" / "mouse_streams"))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The presses the machine takes from the driver after each read, as its idle loop would.
std::vector<std::string> presses_taken(MouseDriver& mouse) {
    std::vector<std::string> taken;
    while (mouse.press_waiting()) {
        int ax = 3, bx = 0, cx = 0, dx = 0;
        mouse.call(ax, bx, cx, dx);
        if (bx & mouse_left) taken.push_back("left");
        if (bx & mouse_right) taken.push_back("right");
    }
    return taken;
}

TEST(MouseStreams, EveryTerminalGivesThePressesOfTheHand) {
    std::vector<fs::path> files = recordings();
    ASSERT_GE(files.size(), 2u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        Recording r = read_recording(file);
        ASSERT_FALSE(r.term.empty());
        ASSERT_FALSE(r.reads.empty());
        CursesFeed feed(r.term.c_str());
        ASSERT_TRUE(feed.ok()) << "no terminal description " << r.term;
        keep_sgr_reports_from_curses();  // as the back end does after mousemask
        SgrMouseReader reader(25);
        MouseDriver mouse;
        std::vector<std::string> taken, keys;
        for (const auto& [ms, bytes] : r.reads) {
            for (const TerminalEvent& e : feed.read_events(bytes, reader, ms)) {
                if (e.is_mouse)
                    apply_mouse_report(mouse, e.report, Layout{true, 0, 0}, e.y, e.x);
                else
                    keys.push_back(std::to_string(e.code.code));
            }
            for (const std::string& p : presses_taken(mouse)) taken.push_back(p);
        }
        EXPECT_EQ(taken, r.presses);
        EXPECT_EQ(mouse.held, 0) << "a button still down after the last release";
        EXPECT_TRUE(keys.empty()) << "mouse reports taken as keys: " << keys.front();
    }
}

}  // namespace
}  // namespace lumo
