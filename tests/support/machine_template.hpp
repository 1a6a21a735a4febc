// A fresh machine folder as a new user's starts: every file of the build's template list
// (pictures, map, the translator's files, the default lumo.inf, the shipped cards) copied
// from the file it is made from, and an empty schede/ otherwise. Nothing comes from the build
// tree's machine folder as a run may have left it, so no test depends on what a user did
// with the machine there (settings saved, cards written, print files grown).
//
// Needs LUMO_TEMPLATE_LIST, the list the build writes (one "path<TAB>source" line a file).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#ifndef LUMO_TEMPLATE_LIST
#error "LUMO_TEMPLATE_LIST names the build's list of the machine folder's template files"
#endif

namespace lumo::testing {

inline void make_machine_folder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::ifstream list(LUMO_TEMPLATE_LIST);
    if (!list) throw std::runtime_error("no template list at " LUMO_TEMPLATE_LIST);
    fs::create_directories(folder / "schede");
    int copied = 0;
    for (std::string line; std::getline(list, line);) {
        std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        fs::path target = folder / line.substr(0, tab);
        fs::path source = line.substr(tab + 1);
        if (!fs::is_regular_file(source))
            throw std::runtime_error(source.string() + " is not built yet");
        fs::create_directories(target.parent_path());
        fs::copy_file(source, target, fs::copy_options::overwrite_existing);
        ++copied;
    }
    if (copied == 0) throw std::runtime_error("the template list " LUMO_TEMPLATE_LIST " is empty");
}

// One machine folder made from the template for the whole test program, for tests that read
// what ships (the example cards, their index); made at the first call, removed at the end.
inline const std::filesystem::path& template_machine_folder() {
    struct Folder {
        std::filesystem::path root, machine;
        Folder() {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "lumo_template_XXXXXX").string();
            if (!mkdtemp(pattern.data()))
                throw std::runtime_error("cannot make a temporary folder from " + pattern);
            root = pattern;
            machine = root / "machine";
            make_machine_folder(machine);
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        }
    };
    static const Folder folder;
    return folder.machine;
}

}  // namespace lumo::testing
