// The language of the help pages, the card index and the text mode's messages: LUMO_LANG
// first, then the locale's variables in the order every program reads them.
#include <gtest/gtest.h>

#include "platform/language.hpp"
#include "tests/support/test_support.hpp"

namespace lumo::testing {
namespace {

struct LanguageCase {
    const char* name;
    // A null pointer stands for a variable that is not set, an empty string for one that is set to
    // nothing. The order here is the order in which they are asked.
    const char *lumo_lang, *lc_all, *lc_messages, *lang;
    Language expected;
};

class LanguageChoice : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageChoice, FollowsTheEnvironment) {
    const LanguageCase& c = GetParam();
    EXPECT_EQ(language_of(c.lumo_lang, c.lc_all, c.lc_messages, c.lang), c.expected);
}

constexpr Language en = Language::english, it = Language::italian;

// The first variable that counts decides, and the later ones are not asked. An empty one is passed
// over, and so is a LUMO_LANG other than en or it: "fr" with LANG en_GB gives English. A locale of
// C does count, so LC_MESSAGES=C gives Italian even though LANG says en_US. Any language but
// English ends as Italian, as de_DE shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageChoice,
    ::testing::Values(LanguageCase{"NothingSet", nullptr, nullptr, nullptr, nullptr, it},
                      LanguageCase{"LangEnglish", nullptr, nullptr, nullptr, "en_GB.UTF-8", en},
                      LanguageCase{"LangItalian", nullptr, nullptr, nullptr, "it_IT.UTF-8", it},
                      LanguageCase{"LangC", nullptr, nullptr, nullptr, "C.UTF-8", it},
                      LanguageCase{"LangPosix", nullptr, nullptr, nullptr, "POSIX", it},
                      LanguageCase{"LangGerman", nullptr, nullptr, nullptr, "de_DE.UTF-8", it},
                      LanguageCase{"MessagesOverLang", nullptr, nullptr, "en_US.UTF-8", "it_IT",
                                   en},
                      LanguageCase{"MessagesCOverLang", nullptr, nullptr, "C", "en_US", it},
                      LanguageCase{"AllOverEverything", nullptr, "it_IT", "en_US", "en_US", it},
                      LanguageCase{"EmptyAllIgnored", nullptr, "", nullptr, "en_US", en},
                      LanguageCase{"LumoLangEnglish", "en", "C", "C", "it_IT", en},
                      LanguageCase{"LumoLangItalian", "it", "en_GB", nullptr, nullptr, it},
                      LanguageCase{"LumoLangOtherIgnored", "fr", nullptr, nullptr, "en_GB", en},
                      LanguageCase{"LumoLangEmptyIgnored", "", nullptr, nullptr, "en_GB", en}),
    CaseName());

// The English file where the folder has it; the Italian one where it has not.
TEST(FileInLanguage, EnglishWhereThere) {
    TempFolder folder;
    // Declared after the folder and therefore destroyed before it, so the folder is still there
    // when this object ends.
    InFolder inside(folder.path());
    std::filesystem::create_directories("schermi");
    std::filesystem::create_directories("schede");
    put_file("schermi/lumohlp2.en.bld", "x");
    put_file("schede/index.en", "x");
    // The .en goes before the extension, or at the end where the name has none, as with index
    // below.
    EXPECT_EQ(file_in_language("schermi/lumohlp2.bld", en), "schermi/lumohlp2.en.bld");
    // There is no page 3 here in either language. The plain name still comes back, so a caller
    // must expect that opening it can fail.
    EXPECT_EQ(file_in_language("schermi/lumohlp3.bld", en), "schermi/lumohlp3.bld");
    // Asked for Italian, the answer is the plain name even though the English file exists.
    EXPECT_EQ(file_in_language("schermi/lumohlp2.bld", it), "schermi/lumohlp2.bld");
    EXPECT_EQ(file_in_language("schede/index", en), "schede/index.en");
    EXPECT_EQ(file_in_language("schede/index", it), "schede/index");
}

}  // namespace
}  // namespace lumo::testing
