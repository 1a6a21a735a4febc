// The memory screen: its fields over the picture, and the ways it closes.
#include "aux_fixture.hpp"
#include "platform/fault.hpp"
#include "screen/aux_screens.hpp"

namespace lumo::testing {
namespace {

using lumo::testing::PrintTo;

// The picture under the fields is all dots in colour 0x17, so a cell still reading '.' was not
// drawn over and a blank there means a field covered it.
class MemoryScreen : public AuxTest {
  protected:
    Screen background = plain_screen('.', 0x17);
    void SetUp() override {
        AuxTest::SetUp();
        put_picture("schermi/lumomem.bld", background);
    }
};

// Ties a register to its screen row; the same list fills the registers and then checks them.
struct RegisterRow {
    RegisterIndex reg;
    int row;
};

TEST_F(MemoryScreen, ShowsRegistersStepsAndPointer) {
    const std::vector<RegisterRow> rows = {{reg_m, 3},        {reg_a, 5},        {reg_r, 7},
                                           {reg_b, 9},        {reg_b_split, 10}, {reg_c, 11},
                                           {reg_c_split, 12}, {reg_d, 13},       {reg_d_split, 14},
                                           {reg_e, 15},       {reg_e_split, 16}, {reg_f, 17},
                                           {reg_f_split, 18}};
    // Each text carries its own row, such as " 3." before the name for row 3, so two swapped
    // fields would show.
    for (const auto& r : rows)
        m.reg[r.reg] = " " + std::to_string(r.row) + "." + register_names[r.reg];
    // These 26 characters lose their last four: the field must show "-123456789012345678901".
    m.reg[reg_e] = "-1234567890123456789012345";  // cut at 22
    // Each step holds its own number, so a cell tells which step was drawn there. Step 2 is then
    // emptied to see blanks replace the dots, and step 25 fills all three columns.
    for (int s = 1; s <= step_count; ++s) set_step(m, s, std::to_string(s));
    set_step(m, 2, "");
    set_step(m, 25, "A/\x18");
    m.step_pointer = 7;
    bool seen = false;
    // Runs while the screen waits for input. The flag matters because these checks would silently
    // be skipped if the action never ran.
    actions = {[&] {
        seen = true;
        for (const auto& r : rows) {
            // Shorter texts are padded to 22, so the field must also blank the dots to its right.
            std::string text = m.reg[r.reg].substr(0, 22);
            text.resize(22, ' ');
            EXPECT_EQ(chars(r.row, 10, 22), text) << register_names[r.reg];
            EXPECT_EQ(attrs(r.row, 10, 22), same(22, 0x1F)) << register_names[r.reg];
        }
        EXPECT_EQ(chars(13, 9, 1), ".") << "the picture left of the field";
        EXPECT_EQ(chars(4, 10, 22), std::string(22, '.')) << "rows between registers";
        EXPECT_EQ(chars(24, 3, 25), "Instruction Pointer : 007");
        EXPECT_EQ(attrs(24, 3, 25), same(25, 0x1F));
        struct StepCell {
            int row, col;
            std::string text;
        };
        // Steps run down 24 rows, then move 9 columns right: step s is at row (s - 1) % 24 + 1,
        // column 38 + 9 * ((s - 1) / 24). Step 97 gives row 1, column 74.
        const std::vector<StepCell> cells = {{1, 38, "  1"},    {2, 38, "   "},  {24, 38, " 24"},
                                             {1, 47, "A/\x18"}, {24, 47, " 48"}, {1, 56, " 49"},
                                             {24, 65, " 96"},   {1, 74, " 97"},  {24, 74, "120"}};
        for (const auto& c : cells) {
            EXPECT_EQ(chars(c.row, c.col, 3), c.text) << c.row << "," << c.col;
            EXPECT_EQ(attrs(c.row, c.col, 3), same(3, 0x74)) << c.row << "," << c.col;
        }
        EXPECT_EQ(chars(1, 41, 6), "......") << "between the step columns";
        EXPECT_EQ(pf.attr_at(1, 79), 0x17) << "the close spot keeps the picture's colours";
        EXPECT_TRUE(pf.mouse.cursor_shown());
        EXPECT_EQ(pf.fg, 7);
        EXPECT_EQ(pf.bg, 0);
        pf.push_key("x");
    }};
    show_memory_screen(m);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(pf.keys.empty()) << "the key is taken";
    expect_main_screen_back();
}

TEST_F(MemoryScreen, PointerZeroShowsThreeZeros) {
    m.step_pointer = 0;
    actions = {[&] {
        // The label starts at column 3 and takes 22 characters, so the digits begin at column 25.
        EXPECT_EQ(chars(24, 25, 3), "000");
        pf.push_key("x");
    }};
    show_memory_screen(m);
}

TEST_F(MemoryScreen, PanelEntryShownColouredOnTheMainScreen) {
    actions = {[&] { pf.push_key("x"); }};
    show_memory_screen(m);
    EXPECT_TRUE(pf.shown_with(3, 61, 75, 7));
    // This check and the next widen the span by one column on either side, which pins its edges at
    // 61 and 75.
    EXPECT_FALSE(pf.shown_with(3, 60, 75, 7));
    EXPECT_FALSE(pf.shown_with(3, 61, 76, 7));
}

struct CloseCase {
    const char* name;
    std::vector<std::pair<int, int>> clicks;  // that do nothing, then the close spot
};

class MemoryScreenClose : public MemoryScreen, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(MemoryScreenClose, OnlyAtTheCloseSpot) {
    int passes = 0;
    // Row and column are copied into each action, since the actions run only after this loop has
    // ended.
    for (const auto& click : GetParam().clicks)
        actions.push_back([&, row = click.first, col = click.second] {
            ++passes;
            EXPECT_EQ(pf.char_at(1, 1), '.') << "still on the memory screen";
            pf.click(row, col);
        });
    actions.push_back([&] { pf.click(1, 79); });
    show_memory_screen(m);
    // An early close would leave passes short of the click count; the next check shows that the
    // close click was used too.
    EXPECT_EQ(passes, static_cast<int>(GetParam().clicks.size()));
    EXPECT_EQ(next_action, actions.size());
    expect_main_screen_back();
}

// The clicks that must do nothing include the direct neighbours of the close spot (1, 79): left,
// right and below.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemoryScreenClose,
    ::testing::Values(CloseCase{"AtOnce", {}},
                      CloseCase{"NotElsewhere", {{1, 78}, {1, 80}, {2, 79}, {25, 80}, {2, 80}}}),
    CaseName());

TEST_F(MemoryScreen, RightButtonAtCloseSpotDoesNothing) {
    actions = {[&] { pf.click(1, 79, mouse_right); }, [&] { pf.push_key("\x1b"); }};
    show_memory_screen(m);
    // Had the right click closed the screen, only one action would have run; the second, Escape,
    // is what closes it.
    EXPECT_EQ(next_action, 2u);
    expect_main_screen_back();
}

// Input that never comes (the end of a script) still gives the main screen back.
TEST_F(MemoryScreen, WaitsForInput) {
    EXPECT_THROW(show_memory_screen(m), InputExhausted);
    expect_main_screen_back();
}

// Built on AuxTest, because the SetUp of MemoryScreen would create the very picture that has to be
// absent.
TEST_F(AuxTest, MissingMemoryPictureRestoresFirst) {
    try {
        show_memory_screen(m);
        ADD_FAILURE() << "no fault";
    } catch (const machine_fault& e) {
        EXPECT_NE(std::string(e.what()).find("lumomem.bld"), std::string::npos) << e.what();
    }
    expect_main_screen_back();
}

}  // namespace
}  // namespace lumo::testing
