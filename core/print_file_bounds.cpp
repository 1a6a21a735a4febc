/*
 * Turns size texts from the command line or the environment into byte counts and puts them in the
 * machine's two file records. A table pairs each option with its variable and its bound; the
 * variable is asked only when the option is absent, and with neither the caller's value stays.
 * Both sources go through the same size reader, so they take the same spellings. Reading ends at
 * the first text that is no size, and the machine changes only in the separate last function,
 * which is called once reading has succeeded.
 */
#include "core/print_file_bounds.hpp"

#include <cctype>
#include <cstdlib>
#include <ostream>

namespace lumo {

namespace {

struct BoundSource {
    const char* option;
    const char* variable;
    std::uint64_t PrintFileBounds::*bound;
};
constexpr BoundSource bound_sources[] = {
    {"tape-limit", "LUMO_TAPE_LIMIT", &PrintFileBounds::tape},
    {"trace-limit", "LUMO_TRACE_LIMIT", &PrintFileBounds::trace},
};

bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::optional<std::uint64_t> read_size(std::string_view text) {
    std::uint64_t value = 0;
    std::size_t i = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        auto digit = static_cast<std::uint64_t>(text[i] - '0');
        // Tested before multiplying, so that value * 10 + digit cannot wrap: after
        // 1844674407370955161 a digit 5 still passes and gives UINT64_MAX, and a 6 is refused.
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    if (i == 0) return std::nullopt;
    std::string_view unit = text.substr(i);
    if (unit.empty() || same_letters(unit, "B")) return value;
    // K, M, G, T: 2 to the 10th, 20th, 30th, 40th.
    std::size_t letter = std::string_view("KMGT").find(
        static_cast<char>(std::toupper(static_cast<unsigned char>(unit[0]))));
    if (letter == std::string_view::npos) return std::nullopt;
    // The letter's index 0 to 3 gives the shift, so "64M" is 64 << 20 = 67108864.
    int shift = 10 * static_cast<int>(letter + 1);
    std::string_view rest = unit.substr(1);
    if (!rest.empty() && !same_letters(rest, "B") && !same_letters(rest, "iB")) return std::nullopt;
    // No bit may be shifted out: with T the largest number taken is 16777215.
    if (value > (UINT64_MAX >> shift)) return std::nullopt;
    return value << shift;
}

bool read_print_file_bounds(const CommandLine& line, const std::string& program, std::ostream& err,
                            PrintFileBounds& bounds) {
    for (const BoundSource& s : bound_sources) {
        std::string text, from;
        if (line.has(s.option)) {
            text = line.value(s.option);
            from = std::string("--") + s.option;
        } else if (const char* value = std::getenv(s.variable)) {
            text = value;
            from = s.variable;
        } else {
            continue;
        }
        std::optional<std::uint64_t> size = read_size(text);
        if (!size) {
            err << program << ": " << from << " '" << text
                << "' is no size: give bytes, or a number with K, M or G after it (64M); 0 for "
                   "no bound\n";
            return false;
        }
        bounds.*s.bound = *size;
    }
    return true;
}

void set_print_file_bounds(Machine& m, const PrintFileBounds& bounds) {
    m.print_record.bound = bounds.tape;
    m.trace_record.bound = bounds.trace;
}

}  // namespace lumo
