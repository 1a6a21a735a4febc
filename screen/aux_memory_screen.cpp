// The memory screen (key "@"): every register and all 120 steps at once, over the picture
// schermi/lumomem.bld, until a key or a click on the close spot.
#include <string>

#include "platform/platform.hpp"
#include "screen/aux_close_spot.hpp"
#include "screen/aux_screens.hpp"
#include "screen/screen.hpp"

namespace lumo {

namespace {

constexpr int register_col = 10;
constexpr std::size_t register_width = 22;
constexpr int steps_per_column = 24;
constexpr int poll_ms = 10;

// Screen rows of the registers, in the order of the register table.
constexpr std::array<int, register_count> register_rows = {3,  5,  7,  9,  10, 11, 12,
                                                           13, 14, 15, 16, 17, 18};

// The register text as it stands, blanks after it, cut at 22 cells.
std::string register_cells(const std::string& text) {
    std::string cells = text.substr(0, register_width);
    cells.resize(register_width, ' ');
    return cells;
}

void show_registers(Machine& m) {
    m.pf->color(15, 1);
    for (std::size_t r = 0; r < register_count; ++r) {
        m.pf->locate(register_rows[r], register_col);
        m.pf->print(register_cells(m.reg[r]));
    }
    m.pf->locate(24, 3);
    m.pf->print("Instruction Pointer : " + zero_pad(m.step_pointer, 3));
}

// Steps 24 (j - 1) + i at row i of column block j, block j at screen column 9 j + 29.
void show_steps(Machine& m) {
    m.pf->color(4, 7);
    for (int s = 1; s <= step_count; ++s) {
        int block = (s - 1) / steps_per_column + 1;
        m.pf->locate((s - 1) % steps_per_column + 1, 9 * block + 29);
        m.pf->print(right_align(m.steps[static_cast<std::size_t>(s)], 3));
    }
}

// Until a key (taken and dropped) or a click on the close spot.
void wait_for_close(Machine& m) {
    for (MouseStatus s; !close_asked(m, s);) m.pf->wait_for_input(poll_ms);
}

}  // namespace

void show_memory_screen(Machine& m) {
    with_saved_screen(m, [&m] {
        colour_area(m, panel_memory, panel_busy_attribute);
        m.pf->present(true);  // the entry shows while the picture loads
        load_aux_picture(m, "schermi/lumomem.bld");
        show_registers(m);
        show_steps(m);
        m.pf->color(7, 0);
        mouse_show(m);
        m.pf->present(true);
        wait_for_close(m);
        mouse_hide(m);
    });
    // Clicks left over were aimed at the memory screen, not at the machine.
    m.pf->forget_presses(true);
}

}  // namespace lumo
