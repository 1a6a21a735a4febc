// The whole run of lumobas: read the table, ask for a listing, translate it between the two
// library texts into NAME.BAS, show the step count and the unmatched lines; or translate one
// listing named on the command line, without questions. NAME.BAS is written beside itself
// and renamed into place once complete, so a translation that fails leaves an earlier one
// whole, and a link planted at NAME.BAS is replaced, never followed.
//
// The listing's name is a path relative to the current folder; lumo.tbl, lumolib.001 and
// lumolib.002 are taken from the current folder too, or from the machine folder given. A
// listing named as a card (lumocard.NNN) is translated from what reading that card leaves in
// the machine (translator/card_listing.hpp).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "translator/screen_sink.hpp"

namespace lumo {

// How the run ended: with the screen cleared (an empty answer, a failure) or with the
// results of a translation left on it.
enum class LumobasEnd { screen_cleared, screen_kept };

// What went wrong in a run, for messages once the screen is gone. A translation is built
// whole before NAME.BAS is replaced, so each of these leaves an earlier NAME.BAS as it was.
struct LumobasTrouble {
    // A file read only in part (longer than the reading bounds of text_files.hpp), which
    // would give a translation with lines missing: the run ends as a failure.
    std::string too_long;
    // The output that could not be written, and why: the run ends as a failure.
    std::string not_written, reason;
    // The files missing at an attempt, each followed by the output it did not write (the
    // libraries; on the command line the listing too).
    std::vector<std::pair<std::string, std::string>> missing;
    // Any other reason a translation was refused, said whole.
    std::string refused;
};

// How the translated program starts.
struct LumobasOptions {
    int decimal_setting = 2;
    // Where the setting came from, said in the program's head: "given with --decimals".
    std::string setting_source = "the machine's own";
    // A full card read before the listing, which must then be a half card: the program is
    // steps 1 to 71 of that card and the half card, with that card's registers.
    std::string after_card;
};

// The options of a program that starts at the decimal setting of the machine folder's
// lumo.inf (as the calculator reads it, by the caller), or at the calculator's own 2 when
// the folder has none.
LumobasOptions options_from_settings_file(std::optional<int> lumo_inf_setting);

LumobasEnd run_lumobas(ScreenSink& screen, LumobasTrouble* trouble = nullptr,
                       const std::string& folder = "", const LumobasOptions& options = {});

// What one translation without questions gave.
enum class Translated {
    whole,        // NAME.BAS written, every line translated
    with_errors,  // NAME.BAS written, with unmatched lines or "Errore di costante"
    not_written,  // a file missing, read in part or refused, or the output not written
};

// The listing named, into `output` ("" for the name the question's answer would give).
Translated translate_named(const std::string& listing, const std::string& output,
                           ScreenSink& screen, LumobasTrouble& trouble,
                           const std::string& folder = "", const LumobasOptions& options = {});

}  // namespace lumo
