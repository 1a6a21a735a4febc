// The EDIT command lines of the DOS programs, run with the user's text editor.
//
// "EDIT lumo.prn lumodbg.prn" becomes the editor's words followed by the file names, each a
// separate argument with DOS backslashes turned into slashes. The editor is $VISUAL, else
// $EDITOR (both may carry arguments of their own, split at blanks), else the first of
// `editor`, `nano` and `vi` found on the PATH. Programs are started without a shell.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

std::vector<std::string> split_words(std::string_view text);

// The editor to use; empty when none is set and none of the usual ones is on the PATH.
std::vector<std::string> choose_editor(const char* visual, const char* editor,
                                       const std::function<bool(const std::string&)>& on_path);

// The argument vector for a command line: a first word EDIT (any case) is replaced by the
// editor; any other command runs as it stands. Empty when there is nothing to run.
std::vector<std::string> command_argv(std::string_view command_line,
                                      const std::vector<std::string>& editor);

// Whether an executable of this name is found on $PATH (or is this path, when it has a slash).
bool found_on_path(const std::string& name);

// Starts argv[0] (searched on the PATH) with its arguments and waits for it to end. Returns the
// exit status, 128 + the signal that ended it, or -1 when it could not be started.
int run_program(const std::vector<std::string>& argv);

}  // namespace lumo
