/*
 * Scans the machine folder and two folders in it, and unlinks what passes two tests. The name is
 * judged first, from its end backwards and without touching the disk; the file's type, owner and
 * mode are then read for the names that fit. A file failing either test stays.
 */
#include "platform/leftovers.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>

namespace lumo {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t suffix_length = 6;  // mkstemp's XXXXXX

// The files the machine writes whole in the machine folder itself.
constexpr std::string_view top_files[] = {"lumo.inf",    "lumo.$$$", "lumo.asc",
                                          "lumo.tbl",    "lumo.sta", "lumolib.001",
                                          "lumolib.002", "lumo.prn", "lumodbg.prn"};

// Plain ASCII ranges, so the locale has no say in which names fit.
bool is_alnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_card_name(std::string_view name) {
    constexpr std::string_view stem = "lumocard.";
    // Exactly three digits must follow: lumocard.007 fits, lumocard.07 and lumocard.0070 do not.
    if (name.size() != stem.size() + 3 || name.substr(0, stem.size()) != stem) return false;
    for (char c : name.substr(stem.size()))
        if (c < '0' || c > '9') return false;
    return true;
}

bool is_own_file(std::string_view folder, std::string_view name) {
    if (folder.empty()) {
        for (std::string_view f : top_files)
            if (name == f) return true;
        return false;
    }
    if (folder == "schede") return name == "index" || name == "index.en" || is_card_name(name);
    if (folder == "schermi") return name.size() > 4 && name.substr(name.size() - 4) == ".bld";
    return false;
}

}  // namespace

bool is_leftover_name(const std::string& folder, const std::string& name) {
    // Six characters of suffix, the dot and at least one character before it; a shorter name would
    // make the subtraction below wrap around.
    if (name.size() < suffix_length + 2) return false;
    // lumo.inf.Zx81Qw has 15 characters, so the dot is looked for at 15 - 6 - 1 = 8 and lumo.inf
    // is left before it.
    std::size_t dot = name.size() - suffix_length - 1;
    if (name[dot] != '.') return false;
    for (std::size_t i = dot + 1; i < name.size(); ++i)
        if (!is_alnum(name[i])) return false;
    return is_own_file(folder, std::string_view(name).substr(0, dot));
}

int remove_leftover_temporaries(const std::string& machine_folder) {
    int removed = 0;
    for (const char* folder : {"", "schede", "schermi"}) {
        fs::path dir = fs::path(machine_folder) / folder;
        std::error_code ec;
        // A folder that is missing or fails midway ends its own scan; the next one is still tried.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            if (!is_leftover_name(folder, name)) continue;
            struct stat st {};
            // lstat sees a symbolic link as a link, which is then skipped. The mask takes in the
            // setuid, setgid and sticky bits, so the mode must be 0600 exactly.
            if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
                st.st_uid != ::geteuid() || (st.st_mode & 07777) != 0600)
                continue;
            if (::unlink(it->path().c_str()) == 0) ++removed;
        }
    }
    return removed;
}

}  // namespace lumo
