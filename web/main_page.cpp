// The calculator of the web page: lumosim's start-up and main loop on the browser back end,
// in a machine folder of the page's file system that the page keeps in the browser's storage.
//
//   /machine   the ready machine folder of the build, packed with the page (read only)
//   /lumo      the user's machine folder: the program's files from /machine, the user's
//              lumo.inf, lumo.prn, lumodbg.prn and cards (saved by the page script)
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

#include "core/core.hpp"
#include "core/key_script.hpp"
#include "platform/machine_folder.hpp"
#include "screen/aux_screens.hpp"
#include "web/browser.hpp"
#include "web/page_machine.hpp"

EM_JS(void, page_machine_ended, (), { lumoPage.machineEnded(); });
EM_JS(void, page_start_failed, (const char* why), { lumoPage.startFailed(UTF8ToString(why)); });

namespace lumo {

namespace {

// The trace of a program left running grows by tens of megabytes a second; the tape of a
// printing loop by a tenth of that. Both keep their newest lines, cut to a quarter of their
// limit, so that the kept part is copied once for every three times its size written.
constexpr std::size_t trace_limit = 2u << 20, trace_keep = 512u << 10;
constexpr std::size_t tape_limit = 4u << 20, tape_keep = 1u << 20;

Machine machine;
BrowserPlatform* page = nullptr;
bool started = false;

}  // namespace

const Machine* page_machine() {
    return started ? &machine : nullptr;
}

int page_beeps() {
    return page ? page->beeps : 0;
}

BrowserPlatform* page_platform() {
    return page;
}

// A reload or a closed tab is no switch-off: the machine is left as it is, but what the
// terminal program writes at every end is written, for the page's storage to keep. The
// machine's state file, written at every end that is no switch-off, belongs here as well.
void page_leaving() {
    std::fflush(nullptr);
    if (!started || machine.ended) return;
    save_settings(machine);
}

}  // namespace lumo

int main() {
    using namespace lumo;
    // The runtime starts with every permission masked: files made then could not be read back.
    umask(022);
    PrepareResult prepared = prepare_user_folder(page_template_folder, page_user_folder);
    if (!prepared.made || chdir(page_user_folder) != 0) {
        std::string why = prepared.problems.empty() ? "" : ": " + prepared.problems.front();
        page_start_failed(("the machine folder cannot be used" + why).c_str());
        return 1;
    }
    static BrowserPlatform browser;
    page = &browser;
    browser.bounded_files = {{"lumodbg.prn", trace_limit, trace_keep},
                             {"lumo.prn", tape_limit, tape_keep}};
    try {
        start_up(machine, browser);
    } catch (const std::exception& e) {
        page_start_failed(e.what());
        return 1;
    }
    started = true;
    // main_loop, with the page's turns between the passes of a running program.
    while (!machine.ended) {
        main_loop_pass(machine);
        browser.between_passes();
    }
    page_machine_ended();
    return 0;
}
