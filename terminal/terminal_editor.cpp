/*
 * Splits command lines and editor settings into words, builds an argument vector from them and
 * runs it as a child process without a shell. choose_editor gets the editor's words through
 * split_shell_words, and command_argv puts such words in the place of EDIT. edited_files calls
 * command_argv with a marker for an editor, to learn the file names alone. run_program forks,
 * learns over a pipe whether the start failed, and waits for the child.
 */
#include "terminal/terminal_editor.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "terminal/terminal_signals.hpp"

namespace lumo {

std::vector<std::string> split_words(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!word.empty()) words.push_back(word), word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

namespace {

bool is_shell_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// The characters a backslash still escapes inside double quotes.
bool escapable_in_double_quotes(char c) {
    return c == '$' || c == '`' || c == '"' || c == '\\' || c == '\n';
}

}  // namespace

std::optional<std::vector<std::string>> split_shell_words(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;  // '' and "" make an empty word, so this is not word.empty()
    enum class Quote { none, single, double_ } quote = Quote::none;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool has_next = i + 1 < text.size();
        if (quote == Quote::single) {
            if (c == '\'')
                quote = Quote::none;
            else
                word += c;
        } else if (quote == Quote::double_) {
            if (c == '"') {
                quote = Quote::none;
            } else if (c == '\\' && has_next && escapable_in_double_quotes(text[i + 1])) {
                // A backslash-newline vanishes and joins the lines; the other escapable characters
                // lose only their backslash, so "a\$b" gives a$b. Before anything else the
                // backslash itself is kept, by the branch below.
                if (text[++i] != '\n') word += text[i];
            } else {
                word += c;
            }
        } else if (is_shell_blank(c)) {
            if (in_word) words.push_back(word), word.clear(), in_word = false;
        } else if (c == '\\' && has_next) {
            // A backslash-newline does not set in_word, so one standing alone between blanks makes
            // no word.
            if (text[++i] != '\n') word += text[i], in_word = true;
        } else if (c == '\'' || c == '"') {
            quote = c == '\'' ? Quote::single : Quote::double_;
            in_word = true;
        } else {
            word += c;  // a trailing backslash stays, as in the shell
            in_word = true;
        }
    }
    if (quote != Quote::none) return std::nullopt;
    if (in_word) words.push_back(word);
    return words;
}

std::vector<std::string> choose_editor(const char* visual, const char* editor,
                                       const std::function<bool(const std::string&)>& on_path) {
    // An unset variable, one of blanks only and one with an open quote are passed over, so a
    // VISUAL that cannot be split falls through to EDITOR.
    for (const char* set : {visual, editor}) {
        if (set == nullptr) continue;
        auto words = split_shell_words(set);
        if (words && !words->empty()) return *words;
    }
    for (const char* usual : {"editor", "nano", "vi"})
        if (on_path(usual)) return {usual};
    return {};
}

std::vector<std::string> command_argv(std::string_view command_line,
                                      const std::vector<std::string>& editor) {
    auto words = split_words(command_line);
    if (words.empty()) return {};
    std::string first = words.front();
    // Only this copy is upper-cased, for the comparison with EDIT; the words passed on keep their
    // case.
    std::transform(first.begin(), first.end(), first.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::vector<std::string> argv;
    std::size_t from = 0;
    if (first == "EDIT") {
        if (editor.empty()) return {};
        argv = editor;
        from = 1;
    }
    for (std::size_t i = from; i < words.size(); ++i) {
        std::string w = words[i];
        // Applies to the command line's words, never to the editor's own: EDIT A\B.PRN with the
        // editor "nano -w" gives nano, -w, A/B.PRN.
        std::replace(w.begin(), w.end(), '\\', '/');
        argv.push_back(w);
    }
    return argv;
}

bool found_on_path(const std::string& name) {
    if (name.empty()) return false;
    if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // The <= lets an empty last entry be tried: for "/bin:" start reaches 5, the string's size,
    // and the empty piece is searched as the current directory.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (dir.empty()) dir = ".";
        if (access((dir + "/" + name).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

std::vector<std::string> edited_files(std::string_view command_line) {
    // With an editor of one word, EDIT's place in the argument vector holds that word.
    const std::vector<std::string> marker = {"\n"};
    std::vector<std::string> argv = command_argv(command_line, marker);
    // split_words breaks at line ends, so no word of the command line can equal the marker;
    // finding it in front proves that the command was EDIT.
    if (argv.empty() || argv.front() != marker.front()) return {};
    return {argv.begin() + 1, argv.end()};
}

int run_program(const std::vector<std::string>& argv, const std::string& folder) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    // These pointers borrow the strings of argv, which stays alive for the whole call; execvp
    // takes them as non-const but does not change them.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // A close-on-exec pipe tells the parent whether exec failed.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return -1;
    pid_t child = fork();
    if (child < 0) {
        ::close(report[0]), ::close(report[1]);
        return -1;
    }
    if (child == 0) {
        ::close(report[0]);
        // The program's own choice not to die past a file-size limit is not the editor's.
        std::signal(SIGXFSZ, SIG_DFL);
        // A folder that cannot be entered skips the exec, and its errno goes to the parent in the
        // same way as a failed exec's.
        if (folder.empty() || ::chdir(folder.c_str()) == 0) execvp(args[0], args.data());
        int err = errno;
        ssize_t ignored = write(report[1], &err, sizeof err);
        (void)ignored;
        // _exit leaves out the exit handlers and the flushing of stdio buffers, which the child
        // holds as copies of the parent's.
        _exit(127);
    }
    ::close(report[1]);
    note_terminal_child(child);
    int err = 0;
    ssize_t got;
    // Blocks until the child has started the program or given up. A successful exec closes the
    // last write end, so read returns 0; this works only because the parent has closed its own
    // write end first.
    do got = read(report[0], &err, sizeof err);
    while (got < 0 && errno == EINTR);
    ::close(report[0]);
    int status = 0;
    // Runs after a failed exec too, so that the child is reaped and leaves no zombie. A signal
    // that interrupts the wait only restarts it.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            note_terminal_child(0);
            return -1;
        }
    }
    note_terminal_child(0);
    // An errno came through the pipe, so the child's status 127 is its own and not the program's.
    // A program that itself exits with 127 has that value returned below.
    if (got > 0) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace lumo
