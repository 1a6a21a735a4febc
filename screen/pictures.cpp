// Whole-screen images: picture files and the screen save around the auxiliary screens.
//
// A picture file is a 7-byte header (type 253, segment B800h, offset 0, length 4000, each
// word little-endian) and then the 4000 bytes of screen memory, character before attribute.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/fault.hpp"
#include "platform/files.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

constexpr std::uint8_t picture_type = 0xFD;
constexpr int video_segment = 0xB800;
constexpr std::size_t header_size = 7;
const char* const save_file = "lumo.$$$";

// DOS names like "schermi\lumo.bld" arrive from old callers too.
std::string host_path(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

int word_at(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
}

// The header and image of a file (whatever follows them is never looked at, so a huge file
// costs nothing), or false when it cannot be opened or read.
bool read_whole_file(const std::string& name, std::string& bytes) {
    std::FILE* f = open_for_reading(host_path(name));
    if (!f) return false;
    bytes.assign(header_size + screen_bytes, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Why the bytes are no screen picture, or "" when they are one.
std::string picture_problem(const std::string& bytes) {
    if (bytes.size() < header_size) return "shorter than its header";
    if (static_cast<std::uint8_t>(bytes[0]) != picture_type) return "not a picture file";
    if (word_at(bytes, 1) != video_segment) return "not an image of the text screen";
    if (word_at(bytes, 3) != 0 || word_at(bytes, 5) != screen_bytes)
        return "not a whole-screen image";
    if (bytes.size() < header_size + screen_bytes) return "cut short";
    return "";
}

std::string picture_bytes(const Platform& pf) {
    std::string bytes = {static_cast<char>(picture_type),
                         0x00,
                         static_cast<char>(0xB8),
                         0x00,
                         0x00,
                         static_cast<char>(screen_bytes & 0xFF),
                         static_cast<char>(screen_bytes >> 8)};
    bytes.append(reinterpret_cast<const char*>(pf.video.data()), pf.video.size());
    return bytes;
}

void show_image(Platform& pf, const std::string& bytes) {
    std::copy_n(bytes.begin() + header_size, screen_bytes, pf.video.begin());
}

}  // namespace

// The screen is left as it was unless the whole picture is sound.
void load_picture(Machine& m, const std::string& file) {
    draw_owed_run_fields(m);
    std::string bytes;
    if (!read_whole_file(file, bytes)) raise_machine_fault("picture " + file + " cannot be read");
    std::string problem = picture_problem(bytes);
    if (!problem.empty()) raise_machine_fault("picture " + file + " is " + problem);
    show_image(*m.pf, bytes);
    if (m.pf->events) m.pf->events->picture_loaded(host_path(file));
}

// The image also stays in memory, so a save file that could not be written or was damaged
// meanwhile still gives the screen back.
void save_screen(Machine& m) {
    draw_owed_run_fields(m);
    mouse_hide(m);
    m.saved_screen = picture_bytes(*m.pf);
    // Written beside and renamed into place, so a link planted at lumo.$$$ is replaced, never
    // followed. An older save file left in place would come back instead of this screen.
    if (!replace_file(save_file, m.saved_screen, false)) std::remove(save_file);
}

void restore_screen(Machine& m) {
    draw_owed_run_fields(m);
    std::string bytes;
    bool from_file = read_whole_file(save_file, bytes) && picture_problem(bytes).empty();
    if (!from_file) bytes.swap(m.saved_screen);
    m.saved_screen.clear();
    std::remove(save_file);
    bool sound = picture_problem(bytes).empty();
    if (sound) show_image(*m.pf, bytes);
    mouse_show(m);
    if (!sound) raise_machine_fault(std::string("no saved screen to restore from ") + save_file);
}

}  // namespace lumo
