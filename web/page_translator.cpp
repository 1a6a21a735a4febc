// The translator of the page: lumobas's own flow, answered with the listing's name as if typed,
// on an 80 x 25 screen of its own that the page shows beside the machine.
//
// It works in a folder of its own (/translator: the table and the libraries of the machine
// folder, the listing the page wrote there, and the .BAS it makes), so that a translation
// leaves nothing in the user's machine folder.
#include <emscripten.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/headless.hpp"
#include "screen/aux_screens.hpp"
#include "translator/listing.hpp"
#include "translator/lumobas_flow.hpp"
#include "translator/screen_sink.hpp"
#include "web/page_machine.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* translator_folder = "/translator";

std::unique_ptr<lumo::HeadlessPlatform> screen = std::make_unique<lumo::HeadlessPlatform>();
std::string answer;

std::string json_text(const std::string& utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// A fresh folder with the translator's files, every time: an earlier listing or output of
// the same name must not be mistaken for this one's.
bool prepare_folder() {
    std::error_code ec;
    fs::remove_all(translator_folder, ec);
    fs::create_directories(translator_folder, ec);
    for (const char* name : {"lumo.tbl", "lumolib.001", "lumolib.002"})
        fs::copy_file(fs::path(lumo::page_template_folder) / name,
                      fs::path(translator_folder) / name, ec);
    return !ec;
}

// The program starts at the setting of the machine folder's lumo.inf, as lumobas's does: the
// user's saved one, else the template's.
lumo::LumobasOptions page_settings() {
    for (const char* folder : {lumo::page_user_folder, lumo::page_template_folder}) {
        const std::string file = (fs::path(folder) / "lumo.inf").string();
        if (!fs::is_regular_file(file)) continue;
        lumo::Machine m;
        lumo::read_settings(m, file);
        return lumo::options_from_settings_file(m.decimal_setting);
    }
    return lumo::options_from_settings_file(std::nullopt);
}

}  // namespace

// Where the page writes the listing before it calls lumo_page_translate.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lumo_page_translator_folder() {
    prepare_folder();
    return translator_folder;
}

// Translates the listing `name` (a plain file name of ASCII letters, digits, "_", "-" and
// ".", in the translator's folder). Answers {"bas": the name of the .BAS written there, or ""
// when none was (the screen says why), "too_long": the name of a file longer than lumobas
// reads, or "", "not_written": the output that could not be written, or ""}. The
// translator's screen memory is then at lumo_page_translator_screen.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lumo_page_translate(const char* name) {
    std::error_code ec;
    fs::path previous = fs::current_path(ec);
    screen = std::make_unique<lumo::HeadlessPlatform>();
    // The name as typed, then Enter; a second question (a file was missing) gets the empty
    // answer that ends the flow.
    screen->push_keys(std::string(name) + "\r\r");
    std::string bas;
    lumo::LumobasTrouble trouble;
    fs::current_path(translator_folder, ec);
    if (!ec) {
        lumo::PlatformSink sink(*screen);
        try {
            lumo::LumobasEnd end = lumo::run_lumobas(sink, &trouble, "", page_settings());
            std::string output = lumo::output_name(name);
            if (end == lumo::LumobasEnd::screen_kept && trouble.too_long.empty() &&
                trouble.not_written.empty() && fs::exists(output))
                bas = output;
        } catch (const lumo::InputExhausted&) {
        }
        fs::current_path(previous, ec);
    }
    answer = "{\"bas\":" + json_text(bas) + ",\"too_long\":" + json_text(trouble.too_long) +
             ",\"not_written\":" + json_text(trouble.not_written) + "}";
    return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* lumo_page_translator_screen() {
    return screen->video.data();
}
