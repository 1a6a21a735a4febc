// The two kinds of fault from which the calculator recovers.
//
// A key that meets a fault is abandoned and the main loop goes on with its next pass:
//   - argument_fault: an invalid argument to a text operation (a negative length, a character
//     position 0) or an index outside an array (a step number past 120). The recovery stops a
//     running program and waits 0.4 s. std::out_of_range, which .at() throws, counts the same.
//   - machine_fault: any other failure (a file that cannot be opened or written). The run
//     flag is left alone and there is no wait. Any other std::exception counts the same.
// Ordinary refusals (the error light, "error! ") are never exceptions.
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

}  // namespace lumo
