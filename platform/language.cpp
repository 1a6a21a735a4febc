/*
 * Chooses Italian or English from environment values and finds the matching variant of a file. The
 * choice itself works on strings handed in, so it can be tried with values of any kind;
 * user_language hands it the real environment.
 */
#include "platform/language.hpp"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace lumo {

namespace {

bool set(const char* value) {
    return value != nullptr && value[0] != '\0';
}

bool begins_with(const char* value, const char* prefix) {
    return std::strncmp(value, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

Language language_of(const char* lumo_lang, const char* lc_all, const char* lc_messages,
                     const char* lang) {
    if (set(lumo_lang)) {
        if (begins_with(lumo_lang, "en")) return Language::english;
        if (begins_with(lumo_lang, "it")) return Language::italian;
        // Any other value says nothing: the locale decides.
    }
    // The first value that is set settles it, whatever it says: LC_ALL=C with LANG=en_US gives
    // Italian.
    for (const char* value : {lc_all, lc_messages, lang})
        if (set(value)) return begins_with(value, "en") ? Language::english : Language::italian;
    return Language::italian;
}

Language user_language() {
    return language_of(std::getenv("LUMO_LANG"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                       std::getenv("LANG"));
}

std::string file_in_language(const std::string& file, Language language) {
    if (language == Language::italian) return file;
    std::filesystem::path path(file);
    // The mark goes before .bld, so that an English picture keeps the extension by which pictures
    // are recognised when they are copied or cleaned up.
    std::string english = path.extension() == ".bld"
                              ? (path.parent_path() / path.stem()).string() + ".en.bld"
                              : file + ".en";
    std::error_code ec;
    // A failed look at the disk counts as no English file and gives the plain name, not an
    // exception.
    return std::filesystem::is_regular_file(english, ec) ? english : file;
}

}  // namespace lumo
