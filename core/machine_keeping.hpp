// The machine kept from one session to the next in lumo.sta (core/state_file.hpp), in the
// machine folder. Switching off (SPEGNI "O", F10, the right button) clears the machine, as
// the calculator did: the next start finds no state file. Every other end (a stop signal, a
// closed terminal, a fault that ends the program) keeps it, and the next start takes it back.
//
//   lumo::MachineKeeping keeping{!line.has("fresh"), true};   // lumosim
//   lumo::start_up(m, pf);
//   lumo::take_machine_back(m, keeping);   // lumo.sta read, taken back and removed
//   ... the session ...
//   lumo::keep_machine(m, keeping);        // at the end, before a signal's shut_down:
//                                          // switched off, lumo.sta goes; else written
//   lumo::tell_machine_keeping(keeping, "lumosim", std::cerr);   // once the terminal is free
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "core/machine.hpp"

namespace lumo {

inline constexpr const char* state_file_name = "lumo.sta";
inline constexpr const char* refused_state_file_name = "lumo.sta.bad";

struct MachineKeeping {
    MachineKeeping(bool resume_, bool keep_) : resume(resume_), keep(keep_) {}
    bool resume = false;  // the start takes the machine back from lumo.sta
    bool keep = false;    // the end writes lumo.sta, or removes it at a switch-off
    // Set by take_machine_back; keep_machine acts once, and only after it, so that an end
    // before the machine came back never writes a cleared machine over the kept one.
    bool started = false;
    bool ended = false;
    bool failed = false;             // lumo.sta could not be read, written or removed
    std::vector<std::string> notes;  // to be told on standard error
};

// After start_up. With `resume`, a state file in the folder is taken back whole and removed
// (a note says so); a damaged or foreign one is refused with a note naming its line and moved
// aside to lumo.sta.bad, and the machine stays as start_up made it.
void take_machine_back(Machine& m, MachineKeeping& k);
// At the end (before a shut_down that is not a switch-off clears the screen). With `keep`: a
// machine switched off (m.ended) removes lumo.sta; any other is written to it whole.
void keep_machine(const Machine& m, MachineKeeping& k);
// The notes, each as "program: note".
void tell_machine_keeping(const MachineKeeping& k, const std::string& program, std::ostream& err);

}  // namespace lumo
