// Where the live fields stand on the pictures: the cells the program writes over the main
// picture (tape, status line, lights, timer, command panel) and the cells of the auxiliary
// screens that a click looks at. Rows and columns from 1; every drawing, the tape's scrolling
// and the state dump take the cells from here.
//
//   col  7 .. 34          39   45   52    59       67   | 61 .. 75
//   row  1 .. 14  tape    REG  PRG  BLOC  PRONTO   ERR. | rows 2 .. 7  command panel
//   row 20                                DECIMALI      |
//   row 25                                 "Timer " and its number from column 60
#pragma once

#include "core/machine.hpp"

namespace lumo {

// A run of cells on one row.
struct CellRun {
    int row, col, cells;
    constexpr int last_col() const { return col + cells - 1; }
};

// The paper tape: tape_width columns on rows 1 to 14, the newest line at the bottom.
inline constexpr int tape_top_row = 1;
inline constexpr int tape_bottom_row = 14;
inline constexpr int tape_left_col = 7;
inline constexpr int tape_right_col = tape_left_col + tape_width - 1;

// The status line: decimal setting and the three switch texts.
inline constexpr CellRun decimal_setting_cells{20, 59, 2};
inline constexpr CellRun record_switch_cells{14, 39, 3};
inline constexpr CellRun program_switch_cells{14, 45, 3};
inline constexpr CellRun keyboard_lock_cells{14, 52, 4};

// The two lights, full blocks side by side.
inline constexpr CellRun ready_light_cells{14, 59, 8};
inline constexpr CellRun error_light_cells{14, 67, 4};

// "Timer " and the number, which may reach the last cell of the row.
inline constexpr CellRun timer_cells{25, 60, 21};

// Over the picture's two lines about the mouse buttons when there is no mouse.
inline constexpr int mouse_notice_row = 10;
inline constexpr int mouse_notice_col = 60;

// The entries of the command panel, one a row, set to light grey on black while their
// command runs.
inline constexpr CellRun panel_cards{2, 61, 15};
inline constexpr CellRun panel_memory{3, 61, 15};
inline constexpr CellRun panel_help{4, 61, 15};
inline constexpr CellRun panel_card_index{5, 61, 14};
inline constexpr CellRun panel_print_files{6, 61, 14};
inline constexpr CellRun panel_clear_print_files{7, 61, 14};
inline constexpr int panel_busy_attribute = 7;
// The picture's own colours of the last entry, given back without a saved screen.
inline constexpr int panel_clear_attribute = 113;

// The memory screen and the help pages: the close spot, and the help pages' arrow corners.
inline constexpr int close_spot_row = 1, close_spot_col = 79;
inline constexpr int previous_page_row = 2, page_arrow_col = 80;
inline constexpr int next_page_row = 25;

// Where the mouse cursor stands when the machine starts.
inline constexpr int mouse_start_row = 11, mouse_start_col = 26;

}  // namespace lumo
