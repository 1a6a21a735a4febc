// A file given to the page as a program card: taken as the card dialog would read it, or
// refused with the reason. A card saved by an ordinary editor is UTF-8 text; it becomes
// code page 437 as the EDIT copies come back (platform/cp437.hpp), while a card written by
// either program holds code-page-437 bytes that are no UTF-8 and stay as they are.
//
//   UploadedCard card = take_uploaded_card(bytes);
//   if (card.refusal == CardRefusal::none) replace_file(name, card.bytes);
#pragma once

#include <string>
#include <string_view>

namespace lumo {

enum class CardRefusal {
    none,
    empty,     // no step and no value: an empty file
    binary,    // NUL bytes: no text at all
    step,      // a line of the program part that is no step
    value,     // a line after the marker that is no register value
    too_many,  // a line past everything a card holds
};

struct UploadedCard {
    CardRefusal refusal = CardRefusal::none;
    std::string bytes;  // the card, code page 437, when it is one
    int line = 0;       // the line refused, from 1
    std::string text;   // that line as UTF-8, cut to a few characters
};

UploadedCard take_uploaded_card(std::string_view file);

// The refusal's name as the page's words know it: "", "empty", "binary", "step", "value",
// "too-many".
const char* card_refusal_name(CardRefusal refusal);

}  // namespace lumo
