// Which folder a program works in. The programs keep their files in the folder they are
// started in; a folder that holds none of them is no damaged machine folder but just some
// other folder, and the programs then work in the user's own machine folder,
// ${XDG_DATA_HOME:-$HOME/.local/share}/lumo, made from the template the program came with
// (<exe dir>/../share/lumo/template when installed, <exe dir>/../machine in a build tree).
//
//   FolderChoice c = choose_machine_folder(calculator_files, this_process());
//   if (!c.error.empty()) { say c.error; exit 1; }
//   for (w : c.warnings) say w;
//   if (c.elsewhere) { say "working in" c.folder; chdir(c.folder); }
//
// Making and refreshing the user's folder: the program's own files (pictures, lumo.asc,
// lumo.tbl, the two libraries) follow the template; lumo.inf and each file of the template's
// schede/ are copied only when the folder lacks them; nothing of the user's (cards, the card
// index, lumo.inf, the print files) is ever replaced.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace lumo {

// The files of one program in its machine folder.
struct MachineFiles {
    // Each must be there, readable and not empty, or the program cannot start.
    std::vector<std::string> needed;
    // Any of these present (file or folder) marks a folder as meant for the program.
    std::vector<std::string> signs;
};
extern const MachineFiles calculator_files;  // lumosim and lumokeys
extern const MachineFiles translator_files;  // lumobas

// The message for the first needed file that cannot be read in the folder, or "".
std::string unreadable_machine_file(const std::filesystem::path& folder,
                                    const std::vector<std::string>& needed);

// Whether the folder holds any of the signs.
bool holds_machine_files(const std::filesystem::path& folder, const MachineFiles& files);

// ${XDG_DATA_HOME}/lumo, or ${HOME}/.local/share/lumo; empty when neither names an absolute
// folder (a relative XDG_DATA_HOME is ignored, as the XDG rules say).
std::filesystem::path user_machine_folder(const char* xdg_data_home, const char* home);

// <exe dir>/../share/lumo/template when that is a folder, else <exe dir>/../machine; empty
// when neither.
std::filesystem::path template_folder(const std::filesystem::path& exe);

// Where an install under `prefix` keeps the template: share/lumo/template, a folder of its
// own, since with the prefix ~/.local share/lumo is the user's own machine folder.
std::filesystem::path installed_template(const std::filesystem::path& prefix);

// Makes the user's folder from the template or brings an existing one up to date (rules
// above). Returns one text per file that could not be written; an error that leaves no
// folder to work in is the first text when `made` is false.
struct PrepareResult {
    bool made = true;
    std::vector<std::string> problems;
};
PrepareResult prepare_user_folder(const std::filesystem::path& tmpl,
                                  const std::filesystem::path& user);

// What the choice looks at: the current folder, the program's own path and the environment.
struct ProcessPlaces {
    std::filesystem::path current, exe;
    const char* xdg_data_home = nullptr;
    const char* home = nullptr;
};
ProcessPlaces this_process();

struct FolderChoice {
    std::filesystem::path folder;  // where to work
    bool elsewhere = false;        // the user's folder, not the current one
    std::string error;             // set: there is no folder to work in
    std::vector<std::string> warnings;
};
FolderChoice choose_machine_folder(const MachineFiles& files, const ProcessPlaces& places);

// The choice for this process, said on `err` in lines that begin with the program's name:
// the warnings, and "<program>: <doing> the machine folder F" once when F is the user's
// folder. Empty (after saying why) when there is no folder to work in.
std::filesystem::path settle_machine_folder(const std::string& program, const MachineFiles& files,
                                            const std::string& doing, std::ostream& err);

// The calculator's choice made the current folder (lumosim, lumokeys); false when there is
// none, after saying why.
bool enter_machine_folder(const std::string& program, std::ostream& err);

}  // namespace lumo
