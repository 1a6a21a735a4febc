// A program run in a private tmux server, for end-to-end tests of the terminal programs.
//
//   lumo::test::TmuxSession tmux;
//   ASSERT_TRUE(tmux.start({LUMO_BIN_DIR "/termcheck"}, folder));   // 80 x 25, tmux-256color
//   ASSERT_TRUE(tmux.wait_for_text("ready", 5s));
//   tmux.click(5, 10);                      // left press and release on row 5, column 10
//   tmux.keys("q");  tmux.key("Up");        // literal text; tmux key names
//   lumo::capture::Screen s = tmux.screen();  // glyphs and colours of every cell
//   tmux.wait_until([&] { return tmux.ended(); }, 5s);
//
// Each session has its own server socket in a fresh temporary folder (tests may run in
// parallel); the destructor kills the server whatever happened. The pane stays after the
// program ends (remain-on-exit), so its last screen and exit status can still be read.
// Rows and columns are those of the pane, from 1. Mouse events go in the encoding the program
// asked for (SGR or the older X10 bytes), as a terminal would send them.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/tmux_capture.hpp"

namespace lumo::test {

// A fresh empty folder under the system's temporary folder; removed by remove_folder.
std::string make_temp_folder(const std::string& prefix);
void remove_folder(const std::string& path);
std::string read_text_file(const std::string& path);

struct TmuxOptions {
    int cols = 80, rows = 25;
    std::string term = "tmux-256color";      // the pane's TERM (tmux default-terminal)
    std::map<std::string, std::string> env;  // more variables for the program
};

class TmuxSession {
  public:
    using Clock = std::chrono::steady_clock;
    static bool tmux_available();

    TmuxSession();
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Starts argv (no shell: argv[0] is the program) in folder; false when tmux fails.
    bool start(const std::vector<std::string>& argv, const std::string& folder,
               const TmuxOptions& options = {});

    // Mouse, at a pane cell: button 0 left, 1 middle, 2 right.
    void press(int row, int col, int button = 0);
    void release(int row, int col, int button = 0);
    void move(int row, int col);                  // motion with no button held
    void drag(int row, int col, int button = 0);  // motion with the button held
    void click(int row, int col, int button = 0) {
        press(row, col, button), release(row, col, button);
    }

    void keys(const std::string& text);  // typed literally (UTF-8)
    // Pasted as a terminal pastes (tmux paste-buffer -p): between the bracketed-paste marks
    // when the program asked for them, each line end a CR.
    void paste(const std::string& text);
    void key(const std::string& tmux_name);  // one named key: Up, Down, Left, Right, End, IC, DC,
                                             // Enter, Escape, BSpace, F1 ..., C-c
    capture::Screen screen();
    std::string row_text(int row);
    bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
    // Waits until the screen shows text (on the given row, or anywhere when row is 0).
    bool wait_for_text(const std::string& text, std::chrono::milliseconds timeout, int row = 0);

    void resize(int cols, int rows);
    bool kill(int signal);  // sends the signal to the program (the pane's process)
    bool alive();           // the program runs (tmux says so)
    bool ended();           // the program has ended (tmux says so); a failed query is neither
    int exit_status();      // once the program has ended; -1 before
    int pid();

    // tmux's view of the pane: a format such as "#{mouse_sgr_flag}" expanded.
    std::string pane_format(const std::string& format);
    bool mouse_sgr();         // the program asked for SGR mouse reports
    bool mouse_all_motion();  // the program asked for every motion
    // Runs one tmux command against this server; its standard output.
    std::string tmux(const std::vector<std::string>& args, int* status = nullptr);

    const std::string& socket_path() const { return socket_; }

  private:
    std::string dir_, socket_, target_ = "lumo";
    std::string status_file_;  // where the program's exit status is written when it ends
    int cols_ = 80, rows_ = 25;
    bool started_ = false;
    void send_mouse(int code, int row, int col, bool release);
};

}  // namespace lumo::test
