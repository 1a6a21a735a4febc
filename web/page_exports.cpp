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
#include "platform/editor_copies.hpp"
#include "platform/files.hpp"
#include "web/page_machine.hpp"

namespace {

std::string answer;  // the text last handed to the page, valid until the next call

const char* hand_over(std::string text) {
    answer = std::move(text);
    return answer.c_str();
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
    return hand_over(lumo::cp437_text_to_utf8(bytes.str()));
}

// Saves UTF-8 text as the file's code-page-437 bytes, as the terminal's editor copies come
// back (a character with no byte becomes "?"). "" when saved, otherwise why not.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lumo_page_save_text(const char* path,
                                                                const char* utf8) {
    std::string bytes = lumo::utf8_text_to_cp437(utf8);
    // Not forced to the disk: that would ask the page's storage to save everything now, an
    // asynchronous wait the page cannot have while the calculator waits too. The page saves
    // its files after this call.
    if (!lumo::replace_file(path, bytes, false))
        return hand_over("not saved: the file cannot be written");
    return hand_over("");
}
