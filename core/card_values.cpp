/*
 * Cuts the first value off a text at a comma, dropping the blanks before it but keeping those
 * after it.
 */
#include "core/card_values.hpp"

namespace lumo {

CardValue take_card_value(std::string_view text) {
    std::size_t start = text.find_first_not_of(' ');
    // Blank or empty text gives an empty value; substr would throw on a start of npos.
    if (start == std::string_view::npos) start = text.size();
    std::size_t comma = text.find(',', start);
    CardValue v;
    v.value = std::string(
        text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
    if (comma != std::string_view::npos) v.rest = std::string(text.substr(comma + 1));
    return v;
}

}  // namespace lumo
