/*
 * Writes one output line per call, while Translation carries the error count and screen position
 * between calls.
 */
#include "translator/translate.hpp"

#include <cstdio>

#include "translator/table.hpp"
#include "translator/text_files.hpp"

namespace lumo {

std::string count_text(int n) {
    return " " + std::to_string(n) + " ";
}

bool translate_line(Translation& t, int i, std::ostream& out, ScreenSink& screen) {
    const std::string& line = t.listing[static_cast<std::size_t>(i - 1)];
    if (!line.empty() && line[0] == ':') {
        write_line(out, line);
        return true;
    }
    if (const std::string* found = find_table_line(t.table, line)) {
        write_line(out, table_replacement(*found));
        return true;
    }
    write_line(out, not_found_text);
    // Numbers take 4 columns, from 3 to 75; after the 19th, next_col is 79 and the row wraps.
    if (t.next_col > 75) ++t.next_row, t.next_col = 3;
    // By now the output line is written, but error_count leaves this one out.
    if (t.next_row > screen_rows) return false;
    char number[16];
    std::snprintf(number, sizeof number, "%3d ", i + t.first_step - 1);
    screen.show(t.next_row, t.next_col, number);
    t.next_col += 4;
    ++t.error_count;
    return true;
}

}  // namespace lumo
