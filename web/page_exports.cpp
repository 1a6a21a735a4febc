// Functions the page script calls while the calculator waits: the page's keys, pointer and
// presses, the machine state and screen memory, the files as text for the page's viewer and
// editor, and the print files flushed for a download. Texts cross as UTF-8; the files hold
// code page 437.
#include <emscripten.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/core.hpp"
#include "core/key_script.hpp"
#include "platform/cp437.hpp"
#include "platform/files.hpp"
#include "web/browser_keys.hpp"
#include "web/page_card_upload.hpp"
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

// A file given to the page as a program card (its bytes as they came): written to path as the
// card it is ("" only checks it). "" for a card, otherwise the refusal's name, the line refused
// and its text, parted by tabs (web/page_card_upload.hpp).
extern "C" EMSCRIPTEN_KEEPALIVE const char* lumo_page_take_card(const char* bytes, int length,
                                                                const char* path) {
    lumo::UploadedCard card =
        lumo::take_uploaded_card(std::string_view(bytes, static_cast<std::size_t>(length)));
    if (card.refusal != lumo::CardRefusal::none)
        return hand_over(std::string(lumo::card_refusal_name(card.refusal)) + "\t" +
                         std::to_string(card.line) + "\t" + card.text);
    // Not forced to the disk, as lumo_page_save_text: the page saves its files afterwards.
    if (*path && !lumo::replace_file(path, card.bytes, false)) return hand_over("not-written\t0\t");
    return hand_over("");
}

// The page is being left: hidden, reloaded or closed, which is no switch-off. What the
// terminal program writes at its end is written now, for the page to save.
extern "C" EMSCRIPTEN_KEEPALIVE void lumo_page_leaving() {
    lumo::page_leaving();
}

// The page's event handlers call these. A key is its KeyboardEvent key and code attributes
// and modifiers; the answer says whether it is a PC key (the page then keeps it from the
// browser).
extern "C" EMSCRIPTEN_KEEPALIVE int lumo_page_key(const char* key, const char* code, int ctrl,
                                                  int alt) {
    std::string pc = lumo::pc_key_of_browser_key(key, code, ctrl != 0, alt != 0);
    if (lumo::BrowserPlatform* p = lumo::page_platform()) p->take_key(pc);
    return pc.empty() ? 0 : 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE void lumo_page_mouse(int row, int col, int pressed, int released) {
    if (lumo::BrowserPlatform* p = lumo::page_platform())
        p->take_mouse(row, col, pressed, released);
}

extern "C" EMSCRIPTEN_KEEPALIVE void lumo_page_pointer_over(int over) {
    if (lumo::BrowserPlatform* p = lumo::page_platform()) p->take_pointer_over(over != 0);
}

// The screen memory, for the page's tests and scripts; null before the machine has started.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* lumo_page_screen() {
    lumo::BrowserPlatform* p = lumo::page_platform();
    return p ? p->video.data() : nullptr;
}
