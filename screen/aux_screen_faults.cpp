// What the auxiliary screens and the card dialog do when they cannot go on: the picture
// names itself in the fault, and the saved screen comes back before the fault goes on, so
// that the user is never left on a half-drawn screen with lumo.$$$ behind.
#include <functional>
#include <string>

#include "platform/fault.hpp"
#include "platform/platform.hpp"
#include "screen/aux_screens.hpp"
#include "screen/screen.hpp"

namespace lumo {

void load_aux_picture(Machine& m, const std::string& file) {
    try {
        load_picture(m, file);
    } catch (const std::exception& e) {
        raise_machine_fault(std::string("auxiliary screen not shown: ") + e.what());
    }
}

void restore_screen_after_fault(Machine& m) {
    try {
        restore_screen(m);
        m.pf->present(true);
    } catch (...) {
    }
}

void with_saved_screen(Machine& m, const std::function<void()>& body) {
    save_screen(m);
    try {
        body();
    } catch (...) {
        restore_screen_after_fault(m);
        throw;
    }
    restore_screen(m);
    m.pf->present(true);
}

}  // namespace lumo
