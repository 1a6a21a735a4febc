// The programs' command lines: options of the GNU form ("--name", "--name=value" or
// "--name value"), operands, "--" ending the options, and the --help and --version every
// program answers.
//
//   const lumo::ProgramUsage usage{"lumokeys", "[OPTION]...", "Runs a key script...",
//                                  {{"resume", "", "start from the state file"}}};
//   lumo::CommandLine line = lumo::read_command_line(argc, argv, usage);
//   if (line.answered) return line.status;   // --help, --version, or a mistake told
//   if (line.has("resume")) ...
#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace lumo {

struct OptionUsage {
    std::string name;        // without the dashes
    std::string value_name;  // "" for an option that takes no value
    std::string help;        // one line
};

struct ProgramUsage {
    std::string program;   // "lumosim"
    std::string synopsis;  // what follows the program's name: "[OPTION]... [LISTING]"
    std::string summary;   // a paragraph on what the program does
    std::vector<OptionUsage> options;
    std::string epilogue;            // after the options: exit statuses, files, environment
    std::size_t operands_taken = 0;  // more operands than this are a mistake
};

struct CommandLine {
    std::map<std::string, std::string> options;  // given options and their values
    std::vector<std::string> operands;
    bool answered = false;  // --help or --version written, or a mistake told: end with status
    int status = 0;         // 0 after --help or --version, 2 after a mistake

    bool has(const std::string& name) const { return options.count(name) != 0; }
    std::string value(const std::string& name) const;
};

// The exit status of a command line that could not be read, as for most Unix programs.
inline constexpr int usage_status = 2;

// --help writes the usage to out, --version the version line; a mistake (an unknown option,
// a value missing or given to an option that takes none, an operand too many) is told on err
// with a pointer to --help.
CommandLine read_command_line(int argc, const char* const* argv, const ProgramUsage& usage,
                              std::ostream& out, std::ostream& err);

std::string usage_text(const ProgramUsage& usage);
std::string version_text(const std::string& program);

}  // namespace lumo
