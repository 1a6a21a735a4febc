// The EDIT command lines of the DOS programs, run with the user's text editor.
//
// "EDIT lumo.prn lumodbg.prn" becomes the editor's words followed by the file names, each a
// separate argument with DOS backslashes turned into slashes. The editor is $VISUAL, else
// $EDITOR (both may carry arguments of their own, split into words as a shell splits them),
// else the first of `editor`, `nano` and `vi` found on the PATH. Programs are started without
// a shell, so nothing in a variable or a file name is ever evaluated.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

// The words of a DOS command line: blanks separate them, every other byte is kept.
std::vector<std::string> split_words(std::string_view text);

// The words of $VISUAL or $EDITOR, split as a shell splits words: blanks, tabs and line ends
// separate them; '...' keeps everything literally; "..." keeps everything but a backslash
// before $ ` " \ or a line end; a backslash outside quotes keeps the next character (and a
// backslash-newline joins lines). Nothing is expanded: $, `, globs and ; are plain characters.
// Nothing when a quote is left open, since a shell would refuse that command too.
std::optional<std::vector<std::string>> split_shell_words(std::string_view text);

// The editor to use; empty when none is set and none of the usual ones is on the PATH.
std::vector<std::string> choose_editor(const char* visual, const char* editor,
                                       const std::function<bool(const std::string&)>& on_path);

// The argument vector for a command line: a first word EDIT (any case) is replaced by the
// editor; any other command runs as it stands. Empty when there is nothing to run.
std::vector<std::string> command_argv(std::string_view command_line,
                                      const std::vector<std::string>& editor);

// Whether an executable of this name is found on $PATH (or is this path, when it has a slash).
bool found_on_path(const std::string& name);

// Starts argv[0] (searched on the PATH) with its arguments, in `folder` when one is given, and
// waits for it to end. Returns the exit status, 128 + the signal that ended it, or -1 when it
// could not be started.
int run_program(const std::vector<std::string>& argv, const std::string& folder = {});

// The file names an EDIT command line hands to the editor (backslashes made slashes); none
// for any other command.
std::vector<std::string> edited_files(std::string_view command_line);

}  // namespace lumo
