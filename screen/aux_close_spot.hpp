// How the help pages and the memory screen are closed: any key, or the left button on the
// close spot in the top right corner of the picture.
#pragma once

#include "core/machine.hpp"
#include "screen/screen.hpp"

namespace lumo {

// One look: true when a key was waiting (now taken and dropped) or the left button is down on
// the close spot. `mouse` is the mouse as read, left as it was when a key closed first.
bool close_asked(Machine& m, MouseStatus& mouse);

}  // namespace lumo
