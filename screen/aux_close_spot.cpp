// The close gesture shared by the help pages and the memory screen.
#include "screen/aux_close_spot.hpp"

#include "platform/platform.hpp"

namespace lumo {

namespace {

constexpr int close_row = 1;
constexpr int close_col = 79;

}  // namespace

bool close_asked(Machine& m, MouseStatus& mouse) {
    if (m.pf->key_waiting()) {
        m.pf->read_key();
        return true;
    }
    mouse = mouse_status(m);
    return mouse.left && mouse.row == close_row && mouse.col == close_col;
}

}  // namespace lumo
