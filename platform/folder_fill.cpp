/*
 * Brings one folder tree up to date from another in a single walk. Each file met is classed by its
 * path relative to the source: the program's own files overwrite, the rest only fill gaps.
 * Failures are gathered into one text and the walk goes on.
 */
#include "platform/folder_fill.hpp"

#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace lumo {

namespace {

namespace fs = std::filesystem;

bool is_programs_own(const fs::path& relative) {
    constexpr std::array<std::string_view, 4> own = {"lumo.asc", "lumo.tbl", "lumolib.001",
                                                     "lumolib.002"};
    // The whole relative path is compared, with forward slashes, so schede/lumo.asc is not taken
    // for lumo.asc.
    std::string name = relative.generic_string();
    for (std::string_view n : own)
        if (name == n) return true;
    return relative.parent_path() == "schermi" && relative.extension() == ".bld";
}

}  // namespace

std::string fill_machine_folder(const std::string& from, const std::string& to) {
    std::string problems;
    auto note = [&](const std::string& what, const std::error_code& ec) {
        if (ec) problems += (problems.empty() ? "" : "; ") + what + ": " + ec.message();
    };
    std::error_code ec;
    fs::create_directories(fs::path(to) / "schede", ec);
    note("cannot make " + to + "/schede", ec);
    fs::recursive_directory_iterator it(from, ec), end;
    note("cannot read " + from, ec);
    for (; !ec && it != end; it.increment(ec)) {
        fs::path relative = fs::relative(it->path(), from);
        fs::path target = fs::path(to) / relative;
        // A folder is visited before its contents, so it exists when its files are copied.
        if (it->is_directory()) {
            fs::create_directories(target, ec);
            note("cannot make " + target.string(), ec);
            // The loop stops on a set ec, so one failed folder must not leave it set.
            ec.clear();
            continue;
        }
        bool own = is_programs_own(relative);
        if (!own && fs::exists(target)) continue;
        fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
        note("cannot copy " + relative.string(), ec);
        ec.clear();
    }
    note("cannot read " + from, ec);
    return problems;
}

}  // namespace lumo
