// What the page's exported functions share with its program (main_page.cpp).
#pragma once

#include "core/machine.hpp"
#include "web/browser.hpp"

namespace lumo {

inline constexpr const char* page_template_folder = "/machine";
inline constexpr const char* page_user_folder = "/lumo";

// The machine once it has started, or nullptr.
const Machine* page_machine();
int page_beeps();
// The back end the page's input goes to, or nullptr before it exists.
BrowserPlatform* page_platform();
// The page is being left with the machine on: the files it writes at its end are written.
void page_leaving();

}  // namespace lumo
