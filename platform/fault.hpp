// The two kinds of fault from which the calculator recovers.
//
// A key that meets a fault is abandoned and the main loop goes on with its next pass:
//   - argument_fault: an invalid argument to a text operation (a negative length, a character
//     position 0) or an index outside an array (a step number past 120). The recovery stops a
//     running program and waits 0.4 s. std::out_of_range, which .at() throws, counts the same.
//   - machine_fault: any other failure (a file that cannot be opened or written). The run
//     flag is left alone and there is no wait. Any other std::exception counts the same.
// Ordinary refusals (the error light, "error! ") are never exceptions.
//
// The recovery handles a std::out_of_range or any other std::exception as it handles the
// faults raised on purpose, but it tells them apart (FaultKind): one of them is a fault that
// nothing models, a bug such as an .at() or a substr out of range, which a test must see.
#pragma once

#include <stdexcept>
#include <string>

namespace lumo {

struct argument_fault : std::out_of_range {
    using std::out_of_range::out_of_range;
};

struct machine_fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void raise_argument_fault(const std::string& what) {
    throw argument_fault(what);
}

[[noreturn]] inline void raise_machine_fault(const std::string& what) {
    throw machine_fault(what);
}

enum class FaultKind {
    argument,      // argument_fault
    machine,       // machine_fault
    out_of_range,  // any other std::out_of_range (handled as an argument_fault)
    exception,     // any other std::exception (handled as a machine_fault)
};

inline FaultKind fault_kind_of(const std::exception& fault) {
    if (dynamic_cast<const argument_fault*>(&fault)) return FaultKind::argument;
    if (dynamic_cast<const machine_fault*>(&fault)) return FaultKind::machine;
    if (dynamic_cast<const std::out_of_range*>(&fault)) return FaultKind::out_of_range;
    return FaultKind::exception;
}

inline const char* fault_kind_name(FaultKind kind) {
    switch (kind) {
        case FaultKind::argument:
            return "argument";
        case FaultKind::machine:
            return "machine";
        case FaultKind::out_of_range:
            return "out_of_range";
        case FaultKind::exception:
            break;
    }
    return "exception";
}

// The kinds raised on purpose: the faults the design has.
inline bool is_modelled_fault(FaultKind kind) {
    return kind == FaultKind::argument || kind == FaultKind::machine;
}
// The first kind stops a run and waits 0.4 s.
inline bool stops_the_run(FaultKind kind) {
    return kind == FaultKind::argument || kind == FaultKind::out_of_range;
}

}  // namespace lumo
