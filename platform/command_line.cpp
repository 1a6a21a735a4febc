/*
 * Parses a program's arguments against its table of options and answers help, version and mistakes
 * itself. One pass over the arguments sorts them into options and operands, and the first bad
 * option ends it at once through a refusal. The operand count and the help and version answers
 * wait until the pass is over, because they depend on everything given. The usage text is built
 * from the same table that the parser looks names up in, with the two built-in options added in
 * both places.
 */
#include "platform/command_line.hpp"

#include <algorithm>
#include <ostream>

#ifndef LUMO_VERSION
// This must be a string literal, since version_text joins it to its neighbours by literal
// concatenation.
#define LUMO_VERSION "0"
#endif

namespace lumo {
namespace {

const OptionUsage help_option{"help", "", "show this help and end"};
const OptionUsage version_option{"version", "", "show the version and end"};

const OptionUsage* find_option(const ProgramUsage& usage, const std::string& name) {
    for (const OptionUsage& o : usage.options)
        if (o.name == name) return &o;
    if (name == help_option.name) return &help_option;
    if (name == version_option.name) return &version_option;
    return nullptr;
}

// Returns a fresh result, so options and operands read before the mistake are dropped.
CommandLine refused(const std::string& program, const std::string& why, std::ostream& err) {
    err << program << ": " << why << "\nTry '" << program << " --help' for more information.\n";
    CommandLine line;
    line.answered = true;
    line.status = usage_status;
    return line;
}

}  // namespace

// Gives "" both for an option not given and for one without a value; has() tells the two apart.
std::string CommandLine::value(const std::string& name) const {
    auto it = options.find(name);
    return it == options.end() ? "" : it->second;
}

CommandLine read_command_line(int argc, const char* const* argv, const ProgramUsage& usage,
                              std::ostream& out, std::ostream& err) {
    CommandLine line;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A lone "-" and an empty argument are operands, as is everything after "--".
        if (options_ended || arg.size() < 2 || arg.rfind("-", 0) != 0) {
            line.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0) return refused(usage.program, "unknown option " + arg, err);
        std::string name = arg.substr(2), value;
        std::size_t eq = name.find('=');
        bool has_value = eq != std::string::npos;
        // Splits at the first "=", so "--a=b=c" gives the name "a" and the value "b=c"; the value
        // is copied before the name is shortened.
        if (has_value) value = name.substr(eq + 1), name.resize(eq);
        const OptionUsage* option = find_option(usage, name);
        if (!option) return refused(usage.program, "unknown option --" + name, err);
        if (option->value_name.empty() && has_value)
            return refused(usage.program, "--" + name + " takes no value", err);
        if (!option->value_name.empty() && !has_value) {
            if (i + 1 >= argc)
                return refused(usage.program, "--" + name + " needs " + option->value_name, err);
            // The next argument is taken as the value whatever it looks like, even "--help".
            value = argv[++i];
        }
        // A repeated option keeps its last value.
        line.options[name] = value;
    }
    // Surplus operands are overlooked when help or version was asked for.
    if (line.operands.size() > usage.operands_taken && !line.has("help") && !line.has("version"))
        return refused(usage.program, "unexpected operand " + line.operands[usage.operands_taken],
                       err);
    if (line.has("help")) {
        out << usage_text(usage);
        line.answered = true;
    } else if (line.has("version")) {
        out << version_text(usage.program);
        line.answered = true;
    }
    return line;
}

std::string usage_text(const ProgramUsage& usage) {
    std::string text =
        "Usage: " + usage.program + " " + usage.synopsis + "\n" + usage.summary + "\n\nOptions:\n";
    std::vector<OptionUsage> all = usage.options;
    all.push_back(help_option);
    all.push_back(version_option);
    std::size_t width = 0;
    std::vector<std::string> heads;
    for (const OptionUsage& o : all) {
        heads.push_back("--" + o.name + (o.value_name.empty() ? "" : " " + o.value_name));
        // The longest head sets the column: with only "--version" (9) and "--help" (6), the latter
        // gets 9 - 6 + 2 = 5 blanks.
        width = std::max(width, heads.back().size());
    }
    for (std::size_t i = 0; i < all.size(); ++i)
        text +=
            "  " + heads[i] + std::string(width - heads[i].size() + 2, ' ') + all[i].help + "\n";
    if (!usage.epilogue.empty()) text += "\n" + usage.epilogue + "\n";
    return text;
}

std::string version_text(const std::string& program) {
    return program + " " LUMO_VERSION "\n";
}

}  // namespace lumo
