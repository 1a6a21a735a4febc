// Functions the page script calls while the calculator waits: the machine state, the files
// as text for the page's viewer and editor, and the print files flushed for a download.
// Texts cross as UTF-8; the files hold code page 437.
#include <emscripten.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/core.hpp"
#include "core/key_script.hpp"
#include "platform/cp437.hpp"
#include "platform/files.hpp"
#include "web/page_machine.hpp"

namespace {

std::string answer;  // the text last handed to the page, valid until the next call

const char* hand_over(std::string text) {
    answer = std::move(text);
    return answer.c_str();
}

// Line ends and tabs stay what they are in a text; every other byte is its glyph.
bool is_layout(char c) {
    return c == '\r' || c == '\n' || c == '\t';
}

std::string text_of_bytes(const std::string& cp437) {
    std::string utf8, run;
    for (char c : cp437) {
        if (!is_layout(c)) {
            run += c;
            continue;
        }
        utf8 += lumo::cp437_to_utf8(run) + c;
        run.clear();
    }
    return utf8 + lumo::cp437_to_utf8(run);
}

// Throws std::invalid_argument for a character without a byte.
std::string bytes_of_text(const std::string& utf8) {
    std::string cp437, run;
    for (char c : utf8) {
        if (!is_layout(c)) {
            run += c;
            continue;
        }
        cp437 += lumo::utf8_to_cp437(run) + c;
        run.clear();
    }
    return cp437 + lumo::utf8_to_cp437(run);
}

}  // namespace

// The same JSON object lumokeys prints, or "" before the machine has started.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lumo_page_state() {
    const lumo::Machine* m = lumo::page_machine();
    return hand_over(m ? lumo::machine_state_json(*m, lumo::page_beeps()) : "");
}

// Whatever the print and trace files hold in their buffers goes to the files.
extern "C" EMSCRIPTEN_KEEPALIVE void lumo_page_flush_files() {
    std::fflush(nullptr);
}

// A text file of code page 437 as UTF-8 ("" when it cannot be read).
extern "C" EMSCRIPTEN_KEEPALIVE const char* lumo_page_file_text(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return hand_over(text_of_bytes(bytes.str()));
}

// Saves UTF-8 text as the file's code-page-437 bytes. "" when saved, otherwise why not (a
// character with no byte in code page 437; a file that cannot be written).
extern "C" EMSCRIPTEN_KEEPALIVE const char* lumo_page_save_text(const char* path,
                                                                const char* utf8) {
    std::string bytes;
    try {
        bytes = bytes_of_text(utf8);
    } catch (const std::exception& e) {
        return hand_over(std::string("not saved: ") + e.what());
    }
    // Not forced to the disk: that would ask the page's storage to save everything now, an
    // asynchronous wait the page cannot have while the calculator waits too. The page saves
    // its files after this call.
    if (!lumo::replace_file(path, bytes, false))
        return hand_over("not saved: the file cannot be written");
    return hand_over("");
}
