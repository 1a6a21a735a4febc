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
#include <iostream>
#include <string>

#include "core/core.hpp"
#include "core/key_script.hpp"
#include "core/machine_keeping.hpp"
#include "core/state_file.hpp"
#include "platform/files.hpp"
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
// terminal program writes at every end is written, for the page's storage to keep: the
// settings and the machine itself in lumo.sta, which the next load takes back. A page may be
// left (hidden) and come back many times, so lumo.sta is written each time; not forced to the
// disk, since the page saves its files right after this call.
void page_leaving() {
    std::fflush(nullptr);
    if (!started || machine.ended) return;
    save_settings(machine);
    if (!replace_file(state_file_name, state_file_text(saved_machine_of(machine)), false))
        std::perror("lumo: the machine could not be kept in lumo.sta");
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
    // The machine as the page left it at a reload or a closed tab (lumo.sta, removed once
    // taken back); the notes go to the browser's console.
    MachineKeeping keeping{true, false};
    try {
        start_up(machine, browser);
        take_machine_back(machine, keeping);
    } catch (const std::exception& e) {
        page_start_failed(e.what());
        return 1;
    }
    tell_machine_keeping(keeping, "lumo", std::cerr);
    started = true;
    // main_loop, with the page's turns between the passes of a running program.
    while (!machine.ended) {
        main_loop_pass(machine);
        browser.between_passes();
    }
    // Switched off: the next load starts cleared, as the machine did.
    ::unlink(state_file_name);
    page_machine_ended();
    return 0;
}
