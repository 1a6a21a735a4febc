// Every label the machine shows stays legible on an 8-colour terminal (TERM=xterm): each
// colour pair that the pictures and the live fields put under a glyph keeps a contrast ratio
// of at least 3 in xterm's default palette, a bold foreground in its bright colour as xterm
// shows it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.hpp"
#include "terminal/terminal_colours.hpp"
#include "tests/support/test_support.hpp"

namespace lumo::testing {
namespace {

namespace fs = std::filesystem;

// An attribute and a glyph it is shown with, and where.
using Uses = std::map<std::uint8_t, std::string>;

void note(Uses& uses, std::uint8_t attr, char32_t glyph, const std::string& where) {
    if (glyph == ' ' || glyph == 0 || glyph == 0xA0) return;  // no glyph: no label
    if (!uses.count(attr)) {
        std::string shown;
        append_utf8(shown, glyph);
        uses[attr] = "'" + shown + "' in " + where;
    }
}

// The glyph cells of every picture of the machine folder.
void picture_uses(Uses& uses) {
    for (const auto& entry : fs::directory_iterator(fs::path(LUMO_MACHINE_DIR) / "schermi")) {
        std::string bytes = file_bytes(entry.path());
        if (bytes.size() != 7 + screen_bytes) continue;
        for (std::size_t i = 7; i + 1 < bytes.size(); i += 2)
            note(uses, static_cast<std::uint8_t>(bytes[i + 1]),
                 cp437_code_point(static_cast<std::uint8_t>(bytes[i])),
                 entry.path().filename().string());
    }
}

// The golden screens of the machine at work (start, a calculation, the memory screen, a help
// page, the card dialog): the live fields as drawn over the pictures.
void golden_screen_uses(Uses& uses) {
    fs::path folder = fs::path(LUMO_SOURCE_DIR) / "tests" / "core" / "golden" / "screens";
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::istringstream in(file_bytes(entry.path()));
        std::vector<std::string> characters, foreground, background;
        std::vector<std::string>* layer = nullptr;
        for (std::string line; std::getline(in, line);) {
            if (line == "# characters")
                layer = &characters;
            else if (line == "# foreground")
                layer = &foreground;
            else if (line == "# background")
                layer = &background;
            else if (layer)
                layer->push_back(line);
        }
        ASSERT_EQ(characters.size(), 25u) << entry.path();
        ASSERT_EQ(foreground.size(), 25u) << entry.path();
        ASSERT_EQ(background.size(), 25u) << entry.path();
        for (std::size_t row = 0; row < 25; ++row) {
            std::size_t at = 0;
            for (std::size_t col = 0; col < 80 && at < characters[row].size(); ++col) {
                auto glyph = decode_utf8(characters[row], at);
                if (!glyph) break;
                int fg = std::stoi(foreground[row].substr(col, 1), nullptr, 16);
                int bg = std::stoi(background[row].substr(col, 1), nullptr, 16);
                note(uses, static_cast<std::uint8_t>(bg * 16 + fg), *glyph,
                     entry.path().filename().string());
            }
        }
    }
}

TEST(LabelContrast, EveryPairThePicturesUseReadsOnEightColours) {
    Uses uses;
    picture_uses(uses);
    golden_screen_uses(uses);
    // Live fields the golden screens may not catch: the red entry line and the mouse notice,
    // the two lights bright and dim.
    for (int attr : {0x74, 0x0A, 0x02, 0x0C, 0x04})
        note(uses, static_cast<std::uint8_t>(attr), 0x2588, "a field");
    ASSERT_GT(uses.size(), 15u) << "the pictures and golden screens were read";
    const auto& palette = xterm_default_palette;
    for (const auto& [attr, where] : uses) {
        CellStyle s = style_for(attr, ColourMode::eight, 8);
        Rgb bg = palette[static_cast<std::size_t>(s.bg)];
        Rgb fg = palette[static_cast<std::size_t>(s.fg + (s.bold ? 8 : 0))];
        char name[8];
        std::snprintf(name, sizeof name, "%02x", attr);
        EXPECT_GE(contrast_ratio(fg, bg), least_label_contrast)
            << "attribute " << name << ", " << where;
    }
}

// The measure itself, at its known points.
TEST(LabelContrast, RatioOfKnownColours) {
    EXPECT_NEAR(contrast_ratio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
    EXPECT_NEAR(contrast_ratio({255, 255, 255}, {0, 0, 0}), 21.0, 1e-9);
    EXPECT_NEAR(contrast_ratio({0x77, 0x77, 0x77}, {0x77, 0x77, 0x77}), 1.0, 1e-9);
    // The guidelines' usual example: #767676 on white is just over 4.5.
    EXPECT_NEAR(contrast_ratio({0x76, 0x76, 0x76}, {255, 255, 255}), 4.54, 0.01);
}

}  // namespace
}  // namespace lumo::testing
