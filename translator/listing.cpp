#include "translator/listing.hpp"

namespace lumo {

std::string prepare_listing_line(const std::string& line) {
    if (!line.empty() && line[0] == '#') return "REM " + line;
    std::string text = line;
    // A line that begins with the quote is all comment and is kept whole.
    std::size_t quote = text.find('\'');
    if (quote != std::string::npos && quote > 0) text.erase(quote);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string output_name(const std::string& typed) {
    std::size_t point = typed.find('.');
    if (point == std::string::npos || point == 0) return typed + ".BAS";
    return typed.substr(0, point) + ".BAS";
}

}  // namespace lumo
