#include "tests/e2e/harness.hpp"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/cp437.hpp"
#include "tests/support/machine_template.hpp"

namespace lumo::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto poll_interval = 15ms;
// The machine waits this long after every key before it looks at the mouse again; keys that
// also redraw the status line wait 0.3 s more.
constexpr auto end_of_key_pause = 400ms;
constexpr auto status_line_pause = 300ms;
constexpr auto margin = 80ms;
// Printed by the shell in start and searched for by pane_state, which reads the exit status right
// behind it.
constexpr const char* exit_marker = "lumo-e2e-exit-status";

// A missing file and an empty one both give "", so a caller that must tell them apart has to ask
// exists as well.
std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    if (!f) return "";
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// After these keys click waits 300 ms more, 780 ms in all once the button is up.
bool is_status_line_key(char key) {
    return std::string("durpkt").find(key) != std::string::npos;
}

}  // namespace

// --- KeyMap ---

KeyMap::KeyMap(const fs::path& file) {
    std::string text = slurp(file);
    // Fails here, at construction, so that a missing map is not mistaken later for a map without
    // the wanted key.
    if (text.empty()) throw std::runtime_error("no screen map at " + file.string());
    rows_ = lines_of(text);
}

// Positions count from 1. Rows may be of different lengths, and a position outside the map gives
// '\0' instead of an error.
char KeyMap::at(int row, int col) const {
    if (row < 1 || row > static_cast<int>(rows_.size())) return '\0';
    const std::string& r = rows_[static_cast<std::size_t>(row - 1)];
    return col >= 1 && col <= static_cast<int>(r.size()) ? r[static_cast<std::size_t>(col - 1)]
                                                         : '\0';
}

bool KeyMap::has(char key) const {
    for (const std::string& r : rows_)
        if (r.find(key) != std::string::npos) return true;
    return false;
}

// Takes the topmost row that has the key and the middle of its first unbroken run there. A run in
// columns 10 to 14 has indexes 9 to 13, so (9 + 13) / 2 + 1 = column 12; with an even length the
// cell left of the middle is taken.
CellPos KeyMap::cell_of(char key) const {
    for (int row = 1; row <= static_cast<int>(rows_.size()) && row <= 25; ++row) {
        const std::string& r = rows_[static_cast<std::size_t>(row - 1)];
        std::size_t first = r.find(key);
        if (first == std::string::npos || first >= 80) continue;
        std::size_t last = first;
        while (last + 1 < r.size() && last + 1 < 80 && r[last + 1] == key) ++last;
        return {row, static_cast<int>((first + last) / 2) + 1};
    }
    // The key is a code-page-437 byte and is converted so that the message is readable.
    throw std::runtime_error("the screen map has no key " + cp437_to_utf8(std::string(1, key)));
}

// --- MachineFolder ---

MachineFolder::MachineFolder() {
    std::string tmpl = (fs::temp_directory_path() / "lumo-e2e-XXXXXX").string();
    // mkdtemp replaces the X's in place, hence the writable string; each folder gets a name of its
    // own, so parallel tests do not meet.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
    root_ = tmpl;
    machine_ = root_ / "machine";
    lumo::testing::make_machine_folder(machine_);
}

MachineFolder::~MachineFolder() {
    // The variable counts as soon as it is set, even to an empty value; the folder then stays for
    // inspection.
    if (std::getenv("LUMO_E2E_KEEP")) return;
    // A program ended by the server's hangup may still be writing its files for a moment.
    for (int attempt = 0; attempt < 40; ++attempt) {
        // The error_code overloads do not throw on file system errors, which matters in a
        // destructor. A failed attempt is repeated after 25 ms, for about a second at most.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
        if (!fs::exists(root_, ignored)) return;
        std::this_thread::sleep_for(25ms);
    }
}

std::string MachineFolder::read(const std::string& name) const {
    return slurp(machine_ / name);
}

bool MachineFolder::exists(const std::string& name) const {
    return fs::exists(machine_ / name);
}

void MachineFolder::write(const std::string& name, const std::string& bytes) const {
    std::ofstream f(machine_ / name, std::ios::binary | std::ios::trunc);
    f << bytes;
}

// --- Session ---

Session::Session(Program program, int rows, int cols, const std::string& term) {
    // The folder must exist before start, which uses it as the program's current folder.
    own_folder_.emplace();
    folder_ = &*own_folder_;
    start(program, rows, cols, term);
}

// Keeps a pointer to the caller's folder, which therefore has to outlive the session.
Session::Session(Program program, MachineFolder& folder, int rows, int cols) : folder_(&folder) {
    start(program, rows, cols);
}

Session::Session(Program program, const std::map<std::string, std::string>& env) {
    own_folder_.emplace();
    folder_ = &*own_folder_;
    start(program, 25, 80, "tmux-256color", env);
}

// Members are destroyed in reverse order of declaration: tmux_ goes before own_folder_, so the
// terminal session is given up before the folder is removed. Keep that order in the class.
Session::~Session() = default;

void Session::start(Program program, int rows, int cols, const std::string& term,
                    const std::map<std::string, std::string>& env) {
    rows_ = rows, cols_ = cols;
    fs::path binary =
        fs::path(LUMO_BIN_DIR) / (program == Program::lumosim ? "lumosim" : "lumobas");
    if (!fs::exists(binary)) throw std::runtime_error(binary.string() + " is not built");
    lumo::test::TmuxOptions options;
    options.rows = rows, options.cols = cols;
    options.term = term;
    options.env = env;
    // A small shell stays in the pane after the program ends: the terminal modes the program
    // left behind stay visible to tmux (a dead pane would reset them) and its exit status is
    // written on the screen. Ctrl-C typed in the pane interrupts the shell too: it carries
    // on (the program's own SIGINT is as usual, a caught signal being reset by exec).
    std::vector<std::string> argv = {"/bin/sh", "-c",
                                     "trap : INT; \"$0\"; s=$?; printf '\\n%s %s\\n' " +
                                         std::string(exit_marker) + " \"$s\"; exec sleep 600",
                                     binary.string()};
    if (!tmux_.start(argv, folder_->machine().string(), options))
        throw std::runtime_error("tmux could not start " + binary.string());
}

// Reads the map at first use and keeps it, so a session that never asks for a key needs no
// lumo.asc, and a later change to the file is not noticed.
const KeyMap& Session::keys() {
    if (!keys_) keys_.emplace(folder_->machine() / "lumo.asc");
    return *keys_;
}

ScreenCells Session::pane() {
    // -e keeps the colours as escape sequences and -N the blanks at the line ends, which are
    // screen cells too.
    std::string text = tmux_.tmux({"capture-pane", "-p", "-e", "-N", "-t", "lumo"});
    return cells_from_capture(text, rows_, cols_);
}

// A 31 x 100 window gives row 6 / 2 + 1 = 4 and column 20 / 2 + 1 = 11. A window of 80 x 25 or
// smaller gives 1, 1.
CellPos Session::screen_origin() {
    // The terminal back end centres the 80 x 25 screen in a larger window.
    return {std::max(rows_ - 25, 0) / 2 + 1, std::max(cols_ - 80, 0) / 2 + 1};
}

ScreenCells Session::screen() {
    CellPos o = screen_origin();
    return pane().crop(o.row, o.col, 25, 80);
}

std::string Session::text_dump() {
    ScreenCells p = pane();
    std::string out;
    for (int r = 1; r <= p.rows; ++r) out += cp437_to_utf8(p.text(r, 1, p.cols)) + "\n";
    return out;
}

// The condition is tried before the clock is looked at, so even a zero timeout examines one
// screen.
ScreenCells Session::wait_for(const std::string& what, const Condition& ok,
                              std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        ScreenCells s = screen();
        if (ok(s)) return s;
        if (Clock::now() > deadline) {
            PaneState st = pane_state();
            throw std::runtime_error("timed out waiting for " + what +
                                     (st.dead ? " (the program has ended)" : "") +
                                     "; the screen shows:\n" + text_dump());
        }
        std::this_thread::sleep_for(poll_interval);
    }
}

PaneState Session::pane_state() {
    PaneState s;
    std::string text = tmux_.tmux({"capture-pane", "-p", "-t", "lumo"});
    std::size_t at = text.rfind(exit_marker);
    if (at != std::string::npos) {
        s.dead = true;
        s.exit_status = std::atoi(text.c_str() + at + std::strlen(exit_marker));
    }
    std::string f = tmux_.pane_format(
        "#{alternate_on};"
        "#{mouse_any_flag}#{mouse_button_flag}#{mouse_standard_flag}#{mouse_all_flag};"
        "#{cursor_flag};#{keypad_flag}");
    std::vector<std::string> parts;
    std::stringstream in(f);
    for (std::string p; std::getline(in, p, ';');) parts.push_back(p);
    if (parts.size() < 3) return s;
    s.alternate_screen = parts[0] == "1";
    s.mouse_reporting = parts[1].find('1') != std::string::npos;
    s.cursor_visible = parts[2].rfind("1", 0) == 0;
    s.application_keypad = parts.size() > 3 && parts[3] == "1";
    return s;
}

PaneState Session::wait_for_exit(std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        PaneState s = pane_state();
        if (s.dead && s.exit_status) return s;
        if (Clock::now() > deadline)
            throw std::runtime_error("the program did not end; the screen shows:\n" + text_dump());
        std::this_thread::sleep_for(poll_interval);
    }
}

void Session::press(CellPos at, Button b) {
    CellPos o = screen_origin();
    // Both positions count from 1, hence the - 1: screen row 14 with the origin at row 4 is pane
    // row 17.
    tmux_.press(at.row + o.row - 1, at.col + o.col - 1, static_cast<int>(b));
    mouse_ = at;
}

void Session::release(CellPos at, Button b) {
    CellPos o = screen_origin();
    tmux_.release(at.row + o.row - 1, at.col + o.col - 1, static_cast<int>(b));
    mouse_ = at;
}

void Session::click_at(CellPos at, const Condition& effect, const std::string& what) {
    // Taken before the press, as the default effect is a difference from this screen. The old and
    // the new mouse cell are left out, since the cursor moving between them changes both.
    ScreenCells before = screen();
    CellPos was = mouse_;
    Condition changed = [&](const ScreenCells& now) {
        return differs_outside(before, now, {was, at});
    };
    press(at);
    try {
        wait_for(what.empty() ? "the effect of a click" : what, effect ? effect : changed);
    } catch (...) {
        // The button must come up even when the wait fails, or it would stay held down for
        // whatever follows.
        release(at);
        throw;
    }
    release(at);
    std::this_thread::sleep_for(end_of_key_pause + margin);
}

void Session::click(char key, const Condition& effect, const std::string& what) {
    click_at(keys().cell_of(key), effect,
             what.empty() ? "the key " + cp437_to_utf8(std::string(1, key)) : what);
    if (is_status_line_key(key)) std::this_thread::sleep_for(status_line_pause);
}

void Session::click_quick(char key, const Condition& effect, const std::string& what) {
    click_quick_at(keys().cell_of(key), effect,
                   what.empty() ? "the key " + cp437_to_utf8(std::string(1, key)) : what);
}

// No screen is taken beforehand, so there is no default effect and the caller must give one. It
// should not hold already before the click, or the wait ends at once.
void Session::click_quick_at(CellPos at, const Condition& effect, const std::string& what) {
    tap(at);
    wait_for(what.empty() ? "the effect of a click" : what, effect);
    std::this_thread::sleep_for(end_of_key_pause + margin);
}

void Session::tap(CellPos at) {
    CellPos o = screen_origin();
    int row = at.row + o.row - 1, col = at.col + o.col - 1;
    // Both reports in one write, so that the program reads them together.
    std::string both;
    if (tmux_.mouse_sgr()) {
        std::string where = std::to_string(col) + ";" + std::to_string(row);
        // Column 26, row 11 gives "<0;26;11" in both reports; the final M means pressed and m
        // released.
        both = "\x1b[<0;" + where + "M\x1b[<0;" + where + "m";
    } else {
        // The older form sends each position as one byte, 32 + position, so column 26 is byte 58
        // and nothing above 223 fits. The blank (32 + 0) is the left button, "#" (32 + 3) a
        // release.
        std::string where = {static_cast<char>(32 + col), static_cast<char>(32 + row)};
        both = "\x1b[M " + where + "\x1b[M#" + where;
    }
    tmux_.keys(both);
    mouse_ = at;
}

void Session::click_blind(char key) {
    CellPos at = keys().cell_of(key);
    press(at);
    std::this_thread::sleep_for(150ms);
    release(at);
    // The pause is counted from the press: 150 ms held and 330 ms here make the same 480 ms. The
    // hold has to stay shorter than the end-of-key pause, or the machine takes the key a second
    // time.
    std::this_thread::sleep_for(end_of_key_pause - 150ms + margin);
}

void Session::type(const std::string& text) {
    tmux_.keys(text);
}

void Session::key(const std::string& tmux_name) {
    tmux_.key(tmux_name);
}

void Session::paste(const std::string& text) {
    tmux_.paste(text);
}

void Session::resize(int rows, int cols) {
    // Kept in step with the window, because pane and screen_origin calculate with them.
    rows_ = rows, cols_ = cols;
    tmux_.resize(cols, rows);
}

void Session::signal(int sig) {
    // The pane's process is the shell that waits for the program: its one child.
    int shell = tmux_.pid();
    std::ifstream children("/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) +
                           "/children");
    int child = 0;
    // A child of 0 or less must not reach kill, which would address a whole process group. Once
    // the program has ended the shell has become sleep, which has no child, and this throws.
    if (!(children >> child) || child <= 0 || kill(child, sig) != 0)
        throw std::runtime_error("the program could not be signalled");
}

// Compares the area both screens have; a difference in size alone does not count.
bool differs_outside(const ScreenCells& a, const ScreenCells& b, std::vector<CellPos> skip) {
    for (int r = 1; r <= a.rows && r <= b.rows; ++r)
        for (int c = 1; c <= a.cols && c <= b.cols; ++c) {
            bool skipped = false;
            for (const CellPos& p : skip) skipped = skipped || (p.row == r && p.col == c);
            if (!skipped && !(a.at(r, c) == b.at(r, c))) return true;
        }
    return false;
}

std::vector<std::string> picture_differences(const ScreenCells& screen, const fs::path& picture,
                                             const std::vector<Area>& skip) {
    ScreenCells want = cells_from_screen_bytes(slurp(picture));
    std::vector<std::string> out;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            bool skipped = false;
            for (const Area& a : skip)
                skipped = skipped || (r >= a.r1 && r <= a.r2 && c >= a.c1 && c <= a.c2);
            if (skipped) continue;
            Cell w = want.at(r, c), g = screen.at(r, c);
            // Evens out the character alone; the attributes stay as they were read.
            if (w.ch == 0) w.ch = ' ';
            if (g.ch == 0) g.ch = ' ';
            if (w == g) continue;
            std::ostringstream d;
            d << "row " << r << " col " << c << ": want '"
              << cp437_to_utf8(std::string(1, static_cast<char>(w.ch))) << "' attr " << int(w.attr)
              << ", got '" << cp437_to_utf8(std::string(1, static_cast<char>(g.ch))) << "' attr "
              << int(g.attr);
            out.push_back(d.str());
        }
    return out;
}

std::string cp(const std::string& utf8) {
    return utf8_to_cp437(utf8);
}

// "AV\r\n+\r\n" gives "AV" and "+". An empty line in between is kept as "", text after the last
// line end counts as a line, and empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace lumo::e2e
