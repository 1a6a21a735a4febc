// Program cards: schede/lumocard.NNN, full cards (program from step 1, marker line, registers
// D/ D E/ E F/ F) and half cards (steps 72 to 120), and the card dialog that writes them with
// the record switch ON and reads them otherwise.
#pragma once

#include <string>

#include "core/machine.hpp"

namespace lumo {

// The card file name for a card number 0 to 999: "schede/lumocard.007".
std::string card_file_name(int number);

void card_operation(Machine& m);  // key ";"
int ask_card_number(Machine& m, const std::string& title);
void write_card(Machine& m, int number);
// False when the card does not exist (the caller shows the missing-card message).
bool read_card(Machine& m, int number);
void show_missing_card(Machine& m, const std::string& title);
// " SCHEDA NON SCRITTA ! " (or " SCHEDA NON LETTA ! ") until a key is pressed: a card that
// could not be written or read, whose reason is told at the end (Machine::card_notes).
void show_card_failure(Machine& m, const std::string& title, bool writing);

}  // namespace lumo
