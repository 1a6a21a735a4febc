// The seven help pages (key "\"): turned with the arrows in the corner cells or the page keys
// of the PC keyboard (PgDn, PgUp, the arrows, Space), closed with any other key or the close
// spot. A held button turns a page about every 0.3 s; a key turns it at once.
#include <string>

#include "platform/language.hpp"
#include "platform/platform.hpp"
#include "screen/aux_close_spot.hpp"
#include "screen/aux_screens.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

constexpr int first_page = 1;
constexpr int last_page = 7;
constexpr std::uint8_t up_arrow = 24;
constexpr std::uint8_t down_arrow = 25;
constexpr int poll_ms = 10;
constexpr double turn_pause_s = 0.3;

// The page in the user's language, where the folder has it.
std::string page_file(int page, Language language) {
    std::string file =
        "schermi/lumohlp" + std::to_string(page).substr(std::to_string(page).size() - 1) + ".bld";
    return file_in_language(file, language);
}

// What one pass of watching found; a key's turn is told apart from a click's, which waits.
enum class HelpEvent { none, close, previous, next, previous_key, next_key };

// The keys that turn the pages; every other key closes them.
HelpEvent page_key(const std::string& key) {
    if (key == " ") return HelpEvent::next_key;
    if (key.size() != 2 || key[0] != '\0') return HelpEvent::close;
    switch (static_cast<unsigned char>(key[1])) {
        case scan_page_down:
        case scan_down:
        case scan_right:
            return HelpEvent::next_key;
        case scan_page_up:
        case scan_up:
        case scan_left:
            return HelpEvent::previous_key;
        default:
            return HelpEvent::close;
    }
}

// An arrow corner turns the page only while the picture shows the arrow there.
HelpEvent watch_once(Machine& m) {
    if (m.pf->key_waiting()) return page_key(m.pf->read_key());
    MouseStatus s;
    if (close_asked(m, s)) return HelpEvent::close;
    if (!s.left) return HelpEvent::none;
    if (s.col != page_arrow_col) return HelpEvent::none;
    if (s.row == previous_page_row && m.pf->char_at(s.row, s.col) == up_arrow)
        return HelpEvent::previous;
    if (s.row == next_page_row && m.pf->char_at(s.row, s.col) == down_arrow) return HelpEvent::next;
    return HelpEvent::none;
}

HelpEvent wait_for_event(Machine& m) {
    for (;;) {
        HelpEvent e = watch_once(m);
        if (e != HelpEvent::none) return e;
        m.pf->wait_for_input(poll_ms);
    }
}

}  // namespace

void show_help(Machine& m) {
    with_saved_screen(m, [&m] {
        colour_area(m, panel_help, panel_busy_attribute);
        m.pf->present(true);  // the entry shows while the picture loads
        Language language = user_language();
        for (int page = first_page;;) {
            load_aux_picture(m, page_file(page, language));
            mouse_show(m);
            m.pf->present(true);
            HelpEvent e = wait_for_event(m);
            mouse_hide(m);
            if (e == HelpEvent::close) break;
            bool by_key = e == HelpEvent::previous_key || e == HelpEvent::next_key;
            // At either end the same page is loaded again.
            if ((e == HelpEvent::previous || e == HelpEvent::previous_key) && page > first_page)
                --page;
            if ((e == HelpEvent::next || e == HelpEvent::next_key) && page < last_page) ++page;
            // The pause paces a held button; a key repeats at the keyboard's own pace.
            if (!by_key) pause(m, turn_pause_s);
            // A click made while the page turned is not kept for the next page; a button
            // still held turns it again.
            m.pf->forget_presses(false);
        }
    });
    // Clicks left over were aimed at the pages, not at the machine.
    m.pf->forget_presses(true);
}

}  // namespace lumo
