// The language of the texts written for the user beside the machine's own: the help pages,
// the example cards' index and the text mode's messages. The machine's picture and its own
// texts are Italian whatever the language, as the machine shipped.
//
//   LUMO_LANG=en or it decides; otherwise the first of LC_ALL, LC_MESSAGES and LANG that is
//   set and not empty, as for any program's messages: English when it begins with "en",
//   Italian otherwise (C, POSIX and nothing set included).
#pragma once

#include <string>

namespace lumo {

enum class Language { italian, english };

Language language_of(const char* lumo_lang, const char* lc_all, const char* lc_messages,
                     const char* lang);
// The language the environment of this process chooses.
Language user_language();

// A file of the machine folder in the language: for English "schermi/lumohlp1.bld" is
// "schermi/lumohlp1.en.bld" and "schede/index" is "schede/index.en", when that file is there;
// otherwise the file itself (a folder made before there were English files).
std::string file_in_language(const std::string& file, Language language);

}  // namespace lumo
