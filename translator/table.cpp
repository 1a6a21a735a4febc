#include "translator/table.hpp"

namespace lumo {

std::string table_key(const std::string& table_line) {
    std::string key = table_line.substr(0, table_key_width);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    return key;
}

std::string table_replacement(const std::string& table_line) {
    if (table_line.size() <= table_key_width) return "";
    return table_line.substr(table_key_width);
}

const std::string* find_table_line(const std::vector<std::string>& table,
                                   const std::string& listing_line) {
    // Keys are at most 7 characters long, so a longer line can match none.
    if (listing_line.size() > table_key_width) return nullptr;
    for (const std::string& line : table)
        if (table_key(line) == listing_line) return &line;
    return nullptr;
}

}  // namespace lumo
