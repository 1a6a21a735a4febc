/*
 * Decides which folder a program works in, and brings the user's own folder up to date from a
 * template. settle_machine_folder collects the surroundings of the process and lets
 * choose_machine_folder weigh them: a current folder with signs of machine files is taken as it
 * is, otherwise the user's folder is filled by prepare_user_folder and taken. Either way the
 * needed files are then read as a test. An error ends in an empty path for the caller, while
 * warnings are printed and the program goes on.
 */
#include "platform/machine_folder.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>

#include "platform/files.hpp"

namespace lumo {

namespace fs = std::filesystem;

// The first list is opened and read, so it must name regular files. The second is checked for
// existence alone, so it may name folders such as schede.
const MachineFiles calculator_files = {
    {"lumo.asc", "schermi/lumo.bld"},
    {"lumo.asc", "schermi", "lumo.inf", "schede", "lumo.prn", "lumodbg.prn"},
};
// One of the three marks a folder as the one to use, but all three must then be readable: a folder
// with lumo.tbl alone is chosen and refused, not passed over.
const MachineFiles translator_files = {
    {"lumo.tbl", "lumolib.001", "lumolib.002"},
    {"lumo.tbl", "lumolib.001", "lumolib.002"},
};

namespace {

// The program's own files in a machine folder, besides every picture in schermi/.
const char* const program_files[] = {"lumo.asc", "lumo.tbl", "lumolib.001", "lumolib.002"};

// A regular file's bytes; nothing for anything else (a FIFO is never waited on).
std::optional<std::string> file_bytes(const fs::path& file) {
    std::FILE* f = open_for_reading(file.string());
    if (!f) return std::nullopt;
    std::string bytes;
    char chunk[16384];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
        bytes.append(chunk, got);
    // fread returns 0 at the end and on an error alike. Without this check a template file read
    // halfway would be copied as if it were whole.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
}

std::string failure(const std::string& what, const fs::path& file, int err) {
    return "could not " + what + " " + file.string() + ": " + std::strerror(err);
}

bool exists_at_all(const fs::path& p) {
    std::error_code ec;
    // symlink_status does not follow a link, so a dangling one counts as there. A path that cannot
    // be examined counts as absent.
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// A program file brought to the template's bytes; left alone when it has them already.
void refresh(const fs::path& from, const fs::path& to, std::vector<std::string>& problems) {
    auto wanted = file_bytes(from);
    if (!wanted) return;  // the template lacks it: nothing to follow
    // Comparing first spares a rewrite, and a sync to disk, at each start when nothing has
    // changed. A copy that cannot be read has no bytes to compare and is replaced like one that
    // differs.
    if (auto have = file_bytes(to); have && *have == *wanted) return;
    if (!replace_file(to.string(), *wanted)) problems.push_back(failure("update", to, errno));
}

// A file the user's folder lacks, created from the template, whole or not at all: a start cut
// short by a signal leaves no half card (or index, or lumo.inf) that later starts would take
// for the user's and keep. Whatever stands at the path, even a dangling link, is kept.
void copy_if_missing(const fs::path& from, const fs::path& to, std::vector<std::string>& problems) {
    if (exists_at_all(to)) return;
    auto bytes = file_bytes(from);
    if (!bytes) return;
    // EEXIST means that something took the name after the check above; it is kept, and that is no
    // problem to report.
    if (!create_file(to.string(), *bytes) && errno != EEXIST)
        problems.push_back(failure("create", to, errno));
}

bool make_folder(const fs::path& folder, std::vector<std::string>& problems) {
    std::error_code ec;
    // A folder that already exists is no error here, so this can run at every start.
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        problems.push_back("could not make the folder " + folder.string() + ": " +
                           (ec ? ec.message() : "a file stands in its place"));
        return false;
    }
    return true;
}

// A missing folder gives an empty list, and one that fails midway gives the files seen so far.
// Links to regular files are listed too.
std::vector<fs::path> regular_files_in(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    return files;
}

}  // namespace

std::string unreadable_machine_file(const fs::path& folder,
                                    const std::vector<std::string>& needed) {
    for (const std::string& file : needed) {
        std::string why;
        if (std::FILE* f = open_for_reading((folder / file).string())) {
            // Opening is not enough: a file without a first byte is refused as well.
            bool empty = std::fgetc(f) == EOF;
            std::fclose(f);
            if (!empty) continue;
            why = "the file is empty";
        } else {
            int error = errno;
            // A folder, a FIFO or a device is named for what it is; other errors, such as ENOENT
            // or EACCES, share one wording.
            why = error == not_a_regular_file || error == EISDIR ? file_error_text(error)
                                                                 : "missing or unreadable";
        }
        std::string where = folder.empty() ? "the current folder" : "the folder " + folder.string();
        return "cannot read " + file + " in " + where + " (" + why + ")";
    }
    return "";
}

// A single sign is enough, so that a damaged machine folder is still chosen and its missing file
// reported, instead of the program quietly working somewhere else.
bool holds_machine_files(const fs::path& folder, const MachineFiles& files) {
    for (const std::string& sign : files.signs)
        if (exists_at_all(folder / sign)) return true;
    return false;
}

// Relative values are passed over, since they would name a different place from each current
// folder. With HOME=/home/u alone the result is /home/u/.local/share/lumo; an empty path means
// that neither variable helps.
fs::path user_machine_folder(const char* xdg_data_home, const char* home) {
    if (xdg_data_home && xdg_data_home[0] == '/') return fs::path(xdg_data_home) / "lumo";
    if (home && home[0] == '/') return fs::path(home) / ".local" / "share" / "lumo";
    return {};
}

fs::path template_folder(const fs::path& exe) {
    // Two levels up from the program: /usr/local/bin/lumosim gives /usr/local, and so
    // /usr/local/share/lumo/template is tried first and /usr/local/machine after it.
    fs::path prefix = exe.parent_path().parent_path();
    std::error_code ec;
    for (const fs::path& candidate : {installed_template(prefix), prefix / "machine"})
        if (fs::is_directory(candidate, ec)) return candidate;
    return {};
}

fs::path installed_template(const fs::path& prefix) {
    return prefix / "share" / "lumo" / "template";
}

// Only a user folder that cannot be made stops the work, and problems then holds at least one
// entry, which choose_machine_folder relies on when it takes the front one. Later failures are
// collected while the rest goes on.
PrepareResult prepare_user_folder(const fs::path& tmpl, const fs::path& user) {
    PrepareResult r;
    if (!make_folder(user, r.problems)) {
        r.made = false;
        return r;
    }
    // Without a template, a folder made earlier is used as it stands.
    if (tmpl.empty()) return r;
    for (const char* name : program_files) refresh(tmpl / name, user / name, r.problems);
    std::vector<fs::path> pictures = regular_files_in(tmpl / "schermi");
    if (!pictures.empty() && make_folder(user / "schermi", r.problems))
        for (const fs::path& p : pictures)
            if (p.extension() == ".bld") refresh(p, user / "schermi" / p.filename(), r.problems);
    copy_if_missing(tmpl / "lumo.inf", user / "lumo.inf", r.problems);
    // The folder is made even when the template has no cards. A template card the user deleted
    // counts as missing, so the next start brings it back.
    if (make_folder(user / "schede", r.problems))
        for (const fs::path& card : regular_files_in(tmpl / "schede"))
            copy_if_missing(card, user / "schede" / card.filename(), r.problems);
    return r;
}

// A path that cannot be found out is left empty, and choose_machine_folder tests for that. The two
// getenv results point into the environment and are not copies, so they must be used before
// anything changes it.
ProcessPlaces this_process() {
    ProcessPlaces p;
    std::error_code ec;
    p.current = fs::current_path(ec);
    p.exe = fs::read_symlink("/proc/self/exe", ec);
    p.xdg_data_home = std::getenv("XDG_DATA_HOME");
    p.home = std::getenv("HOME");
    return p;
}

FolderChoice choose_machine_folder(const MachineFiles& files, const ProcessPlaces& places) {
    FolderChoice c;
    fs::path user = user_machine_folder(places.xdg_data_home, places.home);
    fs::path tmpl = places.exe.empty() ? fs::path() : template_folder(places.exe);
    std::error_code ec;
    // equivalent compares the folders on disk, not their spelling, so a link to the user's folder
    // is recognised. A folder that does not exist yet gives false.
    bool in_user_folder = !user.empty() && fs::equivalent(places.current, user, ec);
    // The template is no machine folder to work in: the next install or build replaces it.
    bool in_template = !tmpl.empty() && fs::equivalent(places.current, tmpl, ec);
    // The user's own folder is left out here although it may hold machine files: it has to go
    // through prepare_user_folder below to receive newer program files.
    if (!in_user_folder && !in_template && holds_machine_files(places.current, files)) {
        c.folder = places.current;
        c.error = unreadable_machine_file(c.folder, files.needed);
        return c;
    }
    if (user.empty()) {
        c.error =
            "this folder holds no machine files, and neither XDG_DATA_HOME nor HOME "
            "names a folder for a machine folder of your own";
        return c;
    }
    // Either one will do: a template can fill a new folder, and an existing folder can serve
    // without a template.
    if (tmpl.empty() && !fs::is_directory(user, ec)) {
        c.error =
            "this folder holds no machine files, and the machine folder template was "
            "not found beside the program (" +
            installed_template(places.exe.parent_path().parent_path()).string() + ")";
        return c;
    }
    // This has to come before prepare_user_folder, which would otherwise create the user's files
    // inside the template.
    if (!tmpl.empty() && fs::equivalent(user, tmpl, ec)) {
        c.error = "the machine folder " + user.string() +
                  " is the template installed with the programs, which the next install "
                  "replaces: make XDG_DATA_HOME or HOME name another place";
        return c;
    }
    PrepareResult prepared = prepare_user_folder(tmpl, user);
    if (!prepared.made) {
        c.error = prepared.problems.front();
        return c;
    }
    c.warnings = prepared.problems;
    // Files named on the command line or typed (lumobas' listing) are looked for there.
    if (places.current.empty())
        c.warnings.insert(c.warnings.begin(),
                          "the folder this program was started in no longer exists (deleted "
                          "or moved away)");
    c.folder = user;
    c.elsewhere = !in_user_folder;
    // Problems while filling were mere warnings; whether the needed files can be read now decides
    // if the folder is usable.
    c.error = unreadable_machine_file(user, files.needed);
    return c;
}

fs::path settle_machine_folder(const std::string& program, const MachineFiles& files,
                               const std::string& doing, std::ostream& err) {
    FolderChoice c = choose_machine_folder(files, this_process());
    // Warnings come out before the error, since a file that could not be created often explains
    // why it cannot be read.
    for (const std::string& w : c.warnings) err << program << ": " << w << '\n';
    if (!c.error.empty()) {
        err << program << ": " << c.error << '\n';
        return {};
    }
    if (c.elsewhere)
        err << program << ": " << doing << " the machine folder " << c.folder.string() << '\n';
    return c.folder;
}

// Once this succeeds, relative names such as lumo.inf mean files of the machine folder.
// lock_machine_folder locks the current folder, so it must be called after this, or it would lock
// the folder the program was started in.
bool enter_machine_folder(const std::string& program, std::ostream& err) {
    fs::path folder = settle_machine_folder(program, calculator_files, "working in", err);
    if (folder.empty()) return false;
    std::error_code ec;
    fs::current_path(folder, ec);
    if (!ec) return true;
    err << program << ": cannot work in " << folder.string() << ": " << ec.message() << '\n';
    return false;
}

}  // namespace lumo
