// The close gesture shared by the help pages and the memory screen.
#include "screen/aux_close_spot.hpp"

#include "platform/platform.hpp"
#include "screen/screen_positions.hpp"

namespace lumo {

bool close_asked(Machine& m, MouseStatus& mouse) {
    if (m.pf->key_waiting()) {
        m.pf->read_key();
        return true;
    }
    mouse = mouse_status(m);
    return mouse.left && mouse.row == close_spot_row && mouse.col == close_spot_col;
}

}  // namespace lumo
