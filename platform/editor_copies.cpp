/*
 * Converts whole files between code page 437 and UTF-8 so that an editor works on temporary
 * copies. EditorCopies::make fills a fresh folder and remembers in copies_ the exact text written
 * for each name; take_back rereads the copies and converts only those whose text differs. The
 * names are relative, so both calls need the same current folder. The destructor deletes the
 * folder with any edits in it, so take_back has to run first.
 */
#include "platform/editor_copies.hpp"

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

// Kept as they are both ways: a NUL byte too, whose glyph is a blank and would not come back.
bool is_text_control(unsigned char c) {
    return c == '\n' || c == '\r' || c == '\t' || c == '\0';
}

// A name the copies can mirror inside their folder: relative, and never climbing out of it.
bool mirrorable(const std::string& name) {
    fs::path p(name);
    if (name.empty() || p.is_absolute()) return false;
    // Compared part by part: "a..b" passes, while "a/../b" is refused although it would stay
    // inside.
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
    // fread gives 0 at the end and on an error alike; without this check a partly read file would
    // pass for a whole one.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
}

}  // namespace

std::string cp437_text_to_utf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size() + cp437.size() / 4);
    for (char c : cp437) {
        auto byte = static_cast<unsigned char>(c);
        if (is_text_control(byte))
            out += c;
        else
            out += cp437_glyph(byte);
    }
    return out;
}

std::string utf8_text_to_cp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        auto byte = static_cast<unsigned char>(utf8[pos]);
        if (is_text_control(byte)) {
            out += utf8[pos++];
            continue;
        }
        std::size_t at = pos;
        std::optional<char32_t> cp = decode_utf8(utf8, pos);
        if (!cp) {
            out += utf8[at];
            // Wherever the failed decode left pos, going on one past the bad byte loses nothing
            // and cannot loop: a stray byte 138 before "a" is kept, then "a" is read normally.
            pos = at + 1;
            continue;
        }
        std::optional<std::uint8_t> mapped = cp437_from_code_point(*cp);
        out += mapped ? static_cast<char>(*mapped) : '?';
    }
    return out;
}

std::optional<EditorCopies> EditorCopies::make(const std::vector<std::string>& files) {
    for (const std::string& name : files)
        if (!mirrorable(name)) return std::nullopt;
    std::string pattern = (fs::temp_directory_path() / "lumo-edit-XXXXXX").string();
    // mkdtemp writes the real name over the X's in pattern.
    if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    EditorCopies copies;
    copies.folder_ = pattern;  // from here on the destructor removes it
    for (const std::string& name : files) {
        fs::path copy = fs::path(copies.folder_) / name;
        std::error_code ec;
        fs::create_directories(copy.parent_path(), ec);
        // An existing folder is no error, so names may share one. It is made for a missing file
        // too, so the editor can save there.
        if (ec) return std::nullopt;
        struct stat st {};
        if (::stat(name.c_str(), &st) != 0) {
            if (errno != ENOENT) return std::nullopt;
            copies.copies_.push_back({name, "", false});
            continue;
        }
        // A file of exactly 8388608 bytes is still copied.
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
    // A moved-from string may still hold text; cleared, it stops the old object's destructor from
    // deleting the folder now owned here.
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
            // Later calls may change errno, so the first failure's value is kept and restored
            // after the loop.
            if (all_written) first_error = errno;
            all_written = false;
        }
    }
    if (!all_written) errno = first_error;
    return all_written;
}

}  // namespace lumo
