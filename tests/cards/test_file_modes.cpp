// A card or lumo.inf written again keeps the mode of the file it replaces (a private 0600 card
// stays private), and its group where the user owns the file; a new file gets the usual mode
// of a new file (0666 less the umask).
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "card_fixture.hpp"
#include "cards/cards.hpp"
#include "screen/aux_screens.hpp"

namespace lumo::testing {
namespace {

using lumo::testing::PrintTo;

struct ModeCase {
    const char* name;
    const char* file;
    mode_t mode;  // of the file there before, or 0 for none
    std::function<void(Machine&)> write;
};

void write_card_four(Machine& m) {
    set_step(m, 1, "A+");
    write_card(m, 4);
}

void write_settings(Machine& m) {
    EXPECT_TRUE(save_settings(m));
}

const ModeCase mode_cases[] = {
    {"PrivateCard", "schede/lumocard.004", 0600, write_card_four},
    {"GroupReadableCard", "schede/lumocard.004", 0640, write_card_four},
    {"ReadOnlyCard", "schede/lumocard.004", 0444, write_card_four},
    {"NewCard", "schede/lumocard.004", 0, write_card_four},
    {"PrivateSettings", "lumo.inf", 0600, write_settings},
    {"NewSettings", "lumo.inf", 0, write_settings},
};

class FileModes : public CardTest, public ::testing::WithParamInterface<ModeCase> {};

mode_t mode_of(const char* file) {
    struct stat st {};
    EXPECT_EQ(::stat(file, &st), 0) << file;
    return st.st_mode & 07777;
}

TEST_P(FileModes, AreKeptWhenAFileIsWrittenAgain) {
    const ModeCase& c = GetParam();
    if (c.mode != 0) {
        put_file(c.file, "before\r\n");
        ASSERT_EQ(::chmod(c.file, c.mode), 0);
    }
    c.write(m);
    mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(mode_of(c.file), c.mode != 0 ? c.mode : 0666 & ~mask);
}

INSTANTIATE_TEST_SUITE_P(Files, FileModes, ::testing::ValuesIn(mode_cases), CaseName());

// A group of the user's other than the one new files get, or nothing when there is none.
std::optional<gid_t> another_group() {
    std::vector<gid_t> groups(static_cast<std::size_t>(::getgroups(0, nullptr)) + 1);
    int n = ::getgroups(static_cast<int>(groups.size()), groups.data());
    for (int i = 0; i < n; ++i)
        if (groups[static_cast<std::size_t>(i)] != ::getegid())
            return groups[static_cast<std::size_t>(i)];
    // The superuser may give a file any group.
    if (::geteuid() == 0) return ::getegid() == 100 ? 101 : 100;
    return std::nullopt;
}

TEST_F(CardTest, ACardWrittenAgainKeepsItsGroup) {
    std::optional<gid_t> group = another_group();
    if (!group) GTEST_SKIP() << "the user belongs to one group only";
    put_file("schede/lumocard.004", "before\r\n");
    ASSERT_EQ(::chown("schede/lumocard.004", static_cast<uid_t>(-1), *group), 0);
    ASSERT_EQ(::chmod("schede/lumocard.004", 0640), 0);
    write_card_four(m);
    struct stat st {};
    ASSERT_EQ(::stat("schede/lumocard.004", &st), 0);
    EXPECT_EQ(st.st_gid, *group);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

}  // namespace
}  // namespace lumo::testing
