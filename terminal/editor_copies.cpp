#include "terminal/editor_copies.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/cp437.hpp"
#include "platform/files.hpp"

namespace lumo {

namespace fs = std::filesystem;

namespace {

// A name the copies can mirror inside their folder: relative, and never climbing out of it.
bool mirrorable(const std::string& name) {
    fs::path p(name);
    if (name.empty() || p.is_absolute()) return false;
    for (const fs::path& part : p)
        if (part == "..") return false;
    return true;
}

// The whole file, or nothing when it cannot be read (errno set).
std::optional<std::string> whole_file(const std::string& path) {
    std::FILE* f = open_for_reading(path);
    if (!f) return std::nullopt;
    std::string bytes;
    char chunk[64 * 1024];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, got);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
}

// TMPDIR when it names a folder by an absolute path, else /tmp, as POSIX has it: a missing
// folder, a file or an empty TMPDIR would leave no place for the copies (and the editor
// unopened), and a relative one would move with the editor's own current folder.
fs::path temporary_folder() {
    const char* tmpdir = std::getenv("TMPDIR");
    std::error_code ec;
    if (tmpdir && tmpdir[0] == '/' && fs::is_directory(tmpdir, ec)) return tmpdir;
    return "/tmp";
}

}  // namespace

std::optional<EditorCopies> EditorCopies::make(const std::vector<std::string>& files) {
    for (const std::string& name : files)
        if (!mirrorable(name)) return std::nullopt;
    std::string pattern = (temporary_folder() / "lumo-edit-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    EditorCopies copies;
    copies.folder_ = pattern;  // from here on the destructor removes it
    for (const std::string& name : files) {
        fs::path copy = fs::path(copies.folder_) / name;
        std::error_code ec;
        fs::create_directories(copy.parent_path(), ec);
        if (ec) return std::nullopt;
        struct stat st {};
        if (::stat(name.c_str(), &st) != 0) {
            if (errno != ENOENT) return std::nullopt;
            copies.copies_.push_back({name, "", false});
            continue;
        }
        if (!S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > largest_copied)
            return std::nullopt;
        std::optional<std::string> bytes = whole_file(name);
        if (!bytes) return std::nullopt;
        std::string shown = cp437_text_to_utf8(*bytes);
        if (!replace_file(copy.string(), shown, false)) return std::nullopt;
        copies.copies_.push_back({name, std::move(shown), true});
    }
    return copies;
}

EditorCopies::EditorCopies(EditorCopies&& other) noexcept
    : folder_(std::move(other.folder_)), copies_(std::move(other.copies_)) {
    other.folder_.clear();
}

EditorCopies::~EditorCopies() {
    if (folder_.empty()) return;
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

bool EditorCopies::take_back() {
    bool all_written = true;
    int first_error = 0;
    for (const Copy& c : copies_) {
        std::string copy = (fs::path(folder_) / c.name).string();
        std::optional<std::string> edited = whole_file(copy);
        if (!edited || *edited == c.shown) continue;
        if (!replace_file(c.name, utf8_text_to_cp437(*edited))) {
            if (all_written) first_error = errno;
            all_written = false;
        }
    }
    if (!all_written) errno = first_error;
    return all_written;
}

}  // namespace lumo
