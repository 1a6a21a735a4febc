// The translation table: lumo.tbl lines kept whole, a key in columns 1 to 7 and the
// replacement text from column 8.
#pragma once

#include <string>
#include <vector>

namespace lumo {

inline constexpr std::size_t table_key_width = 7;

// Columns 1 to 7 without their trailing blanks.
std::string table_key(const std::string& table_line);
// Column 8 to the end; empty for a line of 7 characters or fewer.
std::string table_replacement(const std::string& table_line);

// The first table line whose key equals the listing line exactly, or nullptr.
const std::string* find_table_line(const std::vector<std::string>& table,
                                   const std::string& listing_line);

}  // namespace lumo
