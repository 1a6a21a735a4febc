// The machine's text files as a UTF-8 editor can show them.
//
// The card index and the print files hold code-page-437 bytes (the diamond is byte 4, "è" is
// byte 138), which an editor in a UTF-8 terminal shows as control characters and stray
// bytes. The files handed to the editor are therefore UTF-8 copies in a private folder, laid
// out under the same relative names, and what the editor changed comes back as code page 437:
//
//   auto copies = EditorCopies::make({"schede/index"});   // nothing: edit the files as they are
//   run_program(editor_argv, copies->folder());           // the editor sees "schede/index"
//   copies->take_back();                                  // changed copies written back
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

class EditorCopies {
  public:
    // Larger files are handed to the editor as they are: a trace of a loop left running can
    // hold gigabytes.
    static constexpr std::size_t largest_copied = 8u << 20;

    // UTF-8 copies of the files (paths relative to the current folder) in a new private
    // folder; a file that does not exist yet has no copy, so the editor may make it. Nothing
    // when a name is absolute or climbs out with "..", or a file is too large or not regular.
    static std::optional<EditorCopies> make(const std::vector<std::string>& files);

    EditorCopies(EditorCopies&& other) noexcept;
    EditorCopies& operator=(EditorCopies&&) = delete;
    ~EditorCopies();

    // The folder to run the editor in, so that it sees the files under their own names.
    const std::string& folder() const { return folder_; }

    // Writes back, as code page 437 and through a whole-file replace, each copy the editor
    // changed or made; a copy it deleted or left alone leaves its file as it was. False
    // (errno set) when a file could not be written back; the others are written all the same.
    bool take_back();

  private:
    struct Copy {
        std::string name;
        std::string shown;  // the UTF-8 text the editor was given
        bool existed;
    };
    EditorCopies() = default;
    std::string folder_;
    std::vector<Copy> copies_;
};

}  // namespace lumo
