// The end-to-end harness: the real programs in a real terminal, worked as a person would.
//
// Each Session is one detached tmux server of its own (lumo::test::TmuxSession: a private
// socket, so tests run in parallel), with one window of a chosen size in which one program
// runs in a fresh copy of the machine folder. The harness sends PC keys and xterm SGR mouse
// reports (press, hold, release at a screen cell), reads the screen back with
// `tmux capture-pane -e` as cells of code-page-437 characters and VGA attributes, and reads
// the files the program wrote. Waiting is always polling for what should appear.
//
//   Session s(Program::lumosim);
//   s.wait_for("the machine", [](const ScreenCells& c) { return c.text(25, 60, 6) == "Timer "; });
//   s.click(s.keys().cell_of('1'));
#pragma once

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/harness/tmux_session.hpp"
#include "tools/render_screen_cells.hpp"

namespace lumo::e2e {

namespace fs = std::filesystem;

struct CellPos {
    int row = 0, col = 0;  // from 1
};

// The screen map lumo.asc: which key character each screen cell is.
class KeyMap {
  public:
    explicit KeyMap(const fs::path& file);
    // A cell that carries this key character, near the middle of its key; fails the test
    // (throws) when the map has none.
    CellPos cell_of(char key) const;
    bool has(char key) const;
    char at(int row, int col) const;

  private:
    std::vector<std::string> rows_;
};

// A fresh machine folder made from the build's template: default settings, no cards of a
// user's, no print files.
class MachineFolder {
  public:
    MachineFolder();
    ~MachineFolder();
    MachineFolder(const MachineFolder&) = delete;
    MachineFolder& operator=(const MachineFolder&) = delete;

    const fs::path& root() const { return root_; }        // temporary folder of the test
    const fs::path& machine() const { return machine_; }  // where the program runs
    std::string read(const std::string& name) const;      // "" when missing
    bool exists(const std::string& name) const;
    void write(const std::string& name, const std::string& bytes) const;

  private:
    fs::path root_, machine_;
};

enum class Program { lumosim, lumobas };
enum class Button { left = 0, middle = 1, right = 2 };

struct PaneState {
    bool dead = false;  // the program has ended
    std::optional<int> exit_status;
    bool alternate_screen = false, mouse_reporting = false, cursor_visible = true;
    bool application_keypad = false;  // the keypad sends its own codes (DECKPAM)
};

class Session {
  public:
    // Starts the program in a window of rows x cols (the machine needs 80 x 25), on a
    // terminal of the given type. Throws when tmux or the program is missing; tests check
    // tmux_available() first.
    explicit Session(Program program, int rows = 25, int cols = 80,
                     const std::string& term = "tmux-256color");
    // The same, in a machine folder the caller keeps (for a second start).
    Session(Program program, MachineFolder& folder, int rows = 25, int cols = 80);
    // An 80 x 25 window, with these variables in the program's environment as well.
    Session(Program program, const std::map<std::string, std::string>& env);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    static bool tmux_available() { return lumo::test::TmuxSession::tmux_available(); }
    MachineFolder& folder() { return *folder_; }
    const KeyMap& keys();

    // The whole pane, and the 80 x 25 screen within it (centred in a larger window).
    ScreenCells pane();
    ScreenCells screen();
    CellPos screen_origin();  // pane cell of screen row 1, column 1 (from 1)

    // Polls the screen until the condition holds; fails the test with the screen's text
    // after timeout. Returns the screen that satisfied it.
    using Condition = std::function<bool(const ScreenCells&)>;
    ScreenCells wait_for(const std::string& what, const Condition& ok,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Polls until the pane is dead (the program ended).
    PaneState wait_for_exit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    PaneState pane_state();

    // Mouse reports at a screen cell (not a pane cell).
    void press(CellPos at, Button b = Button::left);
    void release(CellPos at, Button b = Button::left);
    // One key of the machine: the button goes down on its cell and stays down until the
    // effect shows, then comes up; afterwards the harness lets the end-of-key pause pass so
    // that the next press is seen. A key with no visible effect is held for a short time.
    // Without a condition the effect waited for is any change of the screen outside the
    // mouse cursor's cells.
    void click(char key, const Condition& effect = nullptr, const std::string& what = "");
    void click_at(CellPos at, const Condition& effect = nullptr, const std::string& what = "");
    // A short click: press and release sent together, as a quick hand does; the machine
    // must be waiting for a key. Then waits for the effect as click does.
    void click_quick(char key, const Condition& effect, const std::string& what = "");
    void click_quick_at(CellPos at, const Condition& effect, const std::string& what = "");
    // A short click sent and not waited for: press and release in one write.
    void tap(CellPos at);
    // A key that changes nothing on the screen (a register letter, "/"): held briefly.
    void click_blind(char key);
    CellPos mouse() const { return mouse_; }

    void type(const std::string& text);      // literal characters on the PC keyboard
    void paste(const std::string& text);     // pasted in the terminal (bracketed paste)
    void key(const std::string& tmux_name);  // a named key: Enter, Escape, Up, BSpace...
    void resize(int rows, int cols);
    void signal(int sig);     // to the program
    std::string text_dump();  // the pane as plain lines, for messages

  private:
    void start(Program program, int rows, int cols, const std::string& term = "tmux-256color",
               const std::map<std::string, std::string>& env = {});

    std::optional<MachineFolder> own_folder_;
    CellPos mouse_{11, 26};  // where the machine puts the mouse cursor at start
    MachineFolder* folder_ = nullptr;
    std::optional<KeyMap> keys_;
    lumo::test::TmuxSession tmux_;
    int rows_ = 25, cols_ = 80;
};

// Whether two screens differ anywhere but at the given cells.
bool differs_outside(const ScreenCells& a, const ScreenCells& b, std::vector<CellPos> skip);

// The cells in which a screen differs from a picture file, outside the skipped rectangles
// (rows r1..r2, columns c1..c2), described for a failure message; empty when none. A blank
// and character 0 count as the same.
struct Area {
    int r1, r2, c1, c2;
};
std::vector<std::string> picture_differences(const ScreenCells& screen, const fs::path& picture,
                                             const std::vector<Area>& skip);

// Texts compared with what the screen shows: cp437 bytes from UTF-8 written in the tests.
std::string cp(const std::string& utf8);

// Lines of a CR LF text file, without their ends.
std::vector<std::string> lines_of(const std::string& text);

}  // namespace lumo::e2e
