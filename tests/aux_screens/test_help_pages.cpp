// Paging through the help pages with clicks on the arrow corners, on hand-built pages that
// carry their number at row 10, column 10.
#include <algorithm>

#include "aux_fixture.hpp"
#include "platform/fault.hpp"
#include "screen/aux_screens.hpp"

namespace lumo::testing {
namespace {

using lumo::testing::PrintTo;

constexpr std::uint8_t up = 24, down = 25;

// Page k shows the digit k; arrows where the real pages have them (up on 2 to 7, down on 1
// to 6), unless the page is listed without them.
void put_pages(const std::vector<int>& without_arrows = {}) {
    for (int k = 1; k <= 7; ++k) {
        Screen s = plain_screen(' ', 0x1E);
        put_cell(s, 10, 10, static_cast<std::uint8_t>('0' + k));
        bool bare =
            std::find(without_arrows.begin(), without_arrows.end(), k) != without_arrows.end();
        if (k > 1 && !bare) put_cell(s, 2, 80, up);
        if (k < 7 && !bare) put_cell(s, 25, 80, down);
        put_picture("schermi/lumohlp" + std::to_string(k) + ".bld", s);
    }
}

struct PagingCase {
    const char* name;
    std::vector<std::pair<int, int>> clicks;  // then a key closes the pages
    std::string pages;                        // the page shown before each click, and at the end
    int turns;                                // page loads after the first, each after 0.3 s
    std::vector<int> without_arrows;
};

class HelpPaging : public AuxTest, public ::testing::WithParamInterface<PagingCase> {};

const std::pair<int, int> up_corner{2, 80}, down_corner{25, 80};

TEST_P(HelpPaging, TurnsPages) {
    const PagingCase& c = GetParam();
    put_pages(c.without_arrows);
    std::string seen;
    for (const auto& click : c.clicks)
        actions.push_back([&, row = click.first, col = click.second] {
            seen += static_cast<char>(pf.char_at(10, 10));
            EXPECT_TRUE(pf.mouse.cursor_shown());
            pf.click(row, col);
        });
    actions.push_back([&] {
        seen += static_cast<char>(pf.char_at(10, 10));
        pf.push_key("a");
    });
    double start = pf.clock;
    show_help(m);
    EXPECT_EQ(seen, c.pages);
    EXPECT_NEAR(pf.clock - start, 0.3 * c.turns, 0.06 * c.turns + 0.01);
    EXPECT_TRUE(pf.keys.empty());
    expect_main_screen_back();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpPaging,
    ::testing::Values(
        PagingCase{"KeyAtOnce", {}, "1", 0, {}},
        PagingCase{"DownAndUp", {down_corner, down_corner, up_corner}, "1232", 3, {}},
        PagingCase{"UpOnFirstWithoutArrow", {up_corner}, "11", 0, {}},
        PagingCase{"DownToTheLast",
                   {down_corner, down_corner, down_corner, down_corner, down_corner, down_corner,
                    down_corner},
                   "12345677",
                   6,
                   {}},
        PagingCase{"ElsewhereNothing", {{1, 78}, {2, 79}, {24, 80}, {10, 10}}, "11111", 0, {}},
        PagingCase{"NoArrowNoTurn", {down_corner, down_corner, up_corner}, "1222", 1, {2}}),
    CaseName());

// The page keys of the PC keyboard turn the pages at once (no pause: the keyboard repeats at
// its own pace); any other key closes them.
struct KeyPagingCase {
    const char* name;
    std::vector<std::string> keys;  // the last one closes the pages
    std::string pages;              // the page shown before each key
};

class HelpKeyPaging : public AuxTest, public ::testing::WithParamInterface<KeyPagingCase> {};

TEST_P(HelpKeyPaging, TurnsPages) {
    const KeyPagingCase& c = GetParam();
    put_pages();
    std::string seen;
    for (const std::string& key : c.keys)
        actions.push_back([&, key] {
            seen += static_cast<char>(pf.char_at(10, 10));
            pf.push_key(key);
        });
    double start = pf.clock;
    show_help(m);
    EXPECT_EQ(seen, c.pages);
    EXPECT_NEAR(pf.clock - start, 0, 0.01);
    EXPECT_TRUE(pf.keys.empty());
    expect_main_screen_back();
}

const std::string page_down = two_byte_key(scan_page_down), page_up = two_byte_key(scan_page_up);
const std::string arrow_down = two_byte_key(scan_down), arrow_up = two_byte_key(scan_up);
const std::string arrow_left = two_byte_key(scan_left), arrow_right = two_byte_key(scan_right);

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpKeyPaging,
    ::testing::Values(
        KeyPagingCase{"PageKeys", {page_down, page_down, page_up, "a"}, "1232"},
        KeyPagingCase{
            "ArrowsAndSpace", {arrow_down, arrow_right, " ", arrow_up, arrow_left, "x"}, "123432"},
        KeyPagingCase{"PageUpOnTheFirst", {page_up, "\x1b"}, "11"},
        KeyPagingCase{
            "PastTheLast",
            {page_down, page_down, page_down, page_down, page_down, page_down, page_down, "\r"},
            "12345677"},
        KeyPagingCase{"EnterCloses", {"\r"}, "1"},
        KeyPagingCase{
            "FunctionKeyCloses", {page_down, two_byte_key(scan_of_function_key(1))}, "12"},
        KeyPagingCase{"HomeCloses", {two_byte_key(scan_home)}, "1"}),
    CaseName());

// The pages in the user's language where the folder has them, else the Italian ones.
struct LanguageCase {
    const char* name;
    const char* lumo_lang;
    bool english_pages;  // the folder holds lumohlp1.en.bld
    char shown;          // the digit on the page shown
};

class HelpLanguage : public AuxTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(HelpLanguage, ShowsThePageOfTheLanguage) {
    const LanguageCase& c = GetParam();
    put_pages();
    if (c.english_pages) {
        Screen english = plain_screen(' ', 0x1E);
        put_cell(english, 10, 10, 'e');
        put_picture("schermi/lumohlp1.en.bld", english);
    }
    ScopedEnv lang("LUMO_LANG", c.lumo_lang);
    char seen = 0;
    actions = {[&] {
        seen = static_cast<char>(pf.char_at(10, 10));
        pf.push_key("a");
    }};
    show_help(m);
    EXPECT_EQ(seen, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpLanguage,
                         ::testing::Values(LanguageCase{"English", "en", true, 'e'},
                                           LanguageCase{"Italian", "it", true, '1'},
                                           LanguageCase{"EnglishMissing", "en", false, '1'}),
                         CaseName());

// Page 1 drawn with an up arrow and page 7 with a down arrow: a click reloads the same page.
TEST_F(AuxTest, ArrowsAtTheEndsReload) {
    put_pages();
    Screen first = plain_screen(' ', 0x1E);
    put_cell(first, 10, 10, '1');
    put_cell(first, 2, 80, up);
    put_cell(first, 25, 80, down);
    put_picture("schermi/lumohlp1.bld", first);
    Screen last = plain_screen(' ', 0x1E);
    put_cell(last, 10, 10, '7');
    put_cell(last, 25, 80, down);
    put_cell(last, 2, 80, up);
    put_picture("schermi/lumohlp7.bld", last);
    std::string seen;
    auto look_then = [&](std::function<void()> next) {
        return [&, next] {
            seen += static_cast<char>(pf.char_at(10, 10));
            next();
        };
    };
    actions = {look_then([&] { pf.click(2, 80); }), look_then([&] { pf.click(2, 80); })};
    for (int i = 0; i < 6; ++i) actions.push_back(look_then([&] { pf.click(25, 80); }));
    actions.push_back(look_then([&] { pf.click(25, 80); }));
    actions.push_back(look_then([&] { pf.click(1, 79); }));
    double start = pf.clock;
    show_help(m);
    EXPECT_EQ(seen, "1112345677");
    EXPECT_NEAR(pf.clock - start, 0.3 * 9, 0.5);
    expect_main_screen_back();
}

TEST_F(AuxTest, HelpPanelEntryShownColouredOnTheMainScreen) {
    put_pages();
    actions = {[&] { pf.click(1, 79); }};
    show_help(m);
    EXPECT_TRUE(pf.shown_with(4, 61, 75, 7));
    EXPECT_FALSE(pf.shown_with(4, 60, 75, 7));
    EXPECT_FALSE(pf.shown_with(4, 61, 76, 7));
    expect_main_screen_back();
}

// A held button keeps turning pages, one every pause.
TEST_F(AuxTest, HeldButtonTurnsOnePagePerPause) {
    put_pages();
    std::string seen;
    actions = {[&] {
                   for (int i = 0; i < 3; ++i) pf.mouse_script.push_back({25, 80, mouse_left});
                   pf.mouse_script.push_back({25, 80, 0});
               },
               [&] {
                   seen += static_cast<char>(pf.char_at(10, 10));
                   pf.push_key("q");
               }};
    show_help(m);
    EXPECT_EQ(seen, "4");
}

TEST_F(AuxTest, HelpWaitsForInput) {
    put_pages();
    actions = {[&] { pf.click(25, 80); }};
    EXPECT_THROW(show_help(m), InputExhausted);
    expect_main_screen_back();
}

TEST_F(AuxTest, MissingHelpPageRestoresFirst) {
    put_pages();
    std::filesystem::remove("schermi/lumohlp3.bld");
    actions = {[&] { pf.click(25, 80); }, [&] { pf.click(25, 80); }};
    try {
        show_help(m);
        ADD_FAILURE() << "no fault";
    } catch (const machine_fault& e) {
        EXPECT_NE(std::string(e.what()).find("lumohlp3.bld"), std::string::npos) << e.what();
    }
    expect_main_screen_back();
}

}  // namespace
}  // namespace lumo::testing
