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
constexpr std::size_t card_notes_kept = 16;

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
        } catch (const std::exception& e) {
            // The fault recovery goes on silently; the user must hear and see that the card
            // was not saved (or read), and is told why once the program has ended.
            m.pf->beep();
            if (m.card_notes.size() < card_notes_kept) m.card_notes.push_back(e.what());
            show_card_failure(m, title, writing);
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

namespace {

// The dialog's message, left until a key is pressed on the PC keyboard.
void show_card_message(Machine& m, const std::string& title, const std::string& message) {
    draw_dialog_box(m, title);
    m.pf->locate(dialog_row, prompt_col);
    m.pf->print(message);
    m.pf->present(true);
    m.pf->wait_key();
    m.pf->color(7, 0);
}

}  // namespace

void show_missing_card(Machine& m, const std::string& title) {
    show_card_message(m, title, " SCHEDA NON ESISTENTE ! ");
}

void show_card_failure(Machine& m, const std::string& title, bool writing) {
    show_card_message(m, title, writing ? " SCHEDA NON SCRITTA ! " : " SCHEDA NON LETTA ! ");
}

}  // namespace lumo
