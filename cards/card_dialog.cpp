// The card dialog behind the command key ";": the card picture, the card number question,
// then writing (record switch ON) or reading the card, full or half by the program switch.
#include <stdexcept>
#include <string>

#include "cards/cards.hpp"
#include "platform/platform.hpp"
#include "screen/aux_screens.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

constexpr int dialog_row = 16;
constexpr int prompt_col = 26;
constexpr int field_col = 39;
constexpr int field_length = 3;
constexpr int highest_card = 999;

}  // namespace

void card_operation(Machine& m) {
    with_saved_screen(m, [&m] {
        colour_area(m, panel_cards, panel_busy_attribute);
        draw_card_picture(m);
        bool writing = m.recording;
        std::string title = writing ? "SCRITTURA SCHEDA" : "LETTURA SCHEDA";
        int number = ask_card_number(m, title);
        try {
            if (writing)
                write_card(m, number);
            else if (!read_card(m, number))
                show_missing_card(m, title);
        } catch (const std::exception&) {
            // The fault recovery goes on silently; the user must know the card was not saved.
            m.pf->beep();
            throw;
        }
    });
    // Clicks made on the dialog were aimed at it, not at the machine's keys under it.
    m.pf->forget_presses(true);
}

int ask_card_number(Machine& m, const std::string& title) {
    draw_dialog_box(m, title);
    m.pf->locate(dialog_row, prompt_col);
    m.pf->print("Num. scheda:     [001-999]");
    m.pf->present(true);
    for (;;) {
        std::string text;
        edit_field(m, text, dialog_row, field_col, field_length);
        long number = whole_number_of(text);
        if (number >= 0 && number <= highest_card) return static_cast<int>(number);
    }
}

void show_missing_card(Machine& m, const std::string& title) {
    draw_dialog_box(m, title);
    m.pf->locate(dialog_row, prompt_col);
    m.pf->print(" SCHEDA NON ESISTENTE ! ");
    m.pf->present(true);
    m.pf->wait_key();
    m.pf->color(7, 0);
}

}  // namespace lumo
