/*
 * Overwrites the ND#, LP# and LL# lines in place, each found by its prefix, so the head keeps its
 * line count and order.
 */
#include "translator/program_head.hpp"

namespace lumo {

namespace {

// The first line that begins with `start`, or nullptr.
std::string* line_beginning(std::vector<std::string>& head, const std::string& start,
                            std::size_t* at = nullptr) {
    for (std::size_t i = 0; i < head.size(); ++i) {
        // The prefix must match to the character: "ND# = 2" is found, "ND#=2" is not.
        if (!head[i].starts_with(start)) continue;
        if (at) *at = i;
        return &head[i];
    }
    return nullptr;
}

}  // namespace

void fill_program_head(std::vector<std::string>& head, const ProgramStart& start) {
    std::size_t at = 0;
    if (std::string* line = line_beginning(head, "ND# =", &at)) {
        *line = "ND# = " + std::to_string(start.decimal_setting);
        // Only the line directly above is considered, and at > 0 keeps head[at - 1] in range when
        // ND# comes first.
        if (at > 0 && head[at - 1].starts_with("REM Decimal setting"))
            head[at - 1] = "REM Decimal setting " + std::to_string(start.decimal_setting) + ", " +
                           start.setting_source + " (0 to 15): change it here as on the machine.";
    }
    if (std::string* line = line_beginning(head, "LP# ="))
        *line = "LP# = " + std::to_string(start.highest_step);
    if (std::string* line = line_beginning(head, "LL# ="))
        *line = std::string("LL# = ") + (start.long_program ? "-1" : "0");
}

}  // namespace lumo
