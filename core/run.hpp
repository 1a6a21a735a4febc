// What the program keeps beside the machine-state record while it works the machine, only so
// that a step of a run costs little: none of it is the machine, and none of it ever shows.
//
//   trace fields     A, M and R as their trace fields were last built, and the texts they show
//   trace openings   each step's "nnn --> step  ", made once for a generation of program memory
//   references       the step of each of the 32 reference points, for a generation likewise
//   owed fields      the timer and the dim ready light of a run's pass, drawn when looked at
//
// A cache is compared with what it was made from before it is used: the trace fields with the
// registers' texts, the openings and the references with program memory's generation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/machine.hpp"

namespace lumo {

// The parts of the trace line kept from line to line (core/trace.cpp).
struct TraceCache {
    static constexpr std::size_t opening_length = 14, registers_length = 80;
    // A, M and R right-aligned in 25, 25 and 30 positions, and the texts they show (a text
    // longer than the room kept for it is never taken as shown: its field is always rebuilt).
    static constexpr std::size_t source_room = 32;
    std::array<char, registers_length> registers{};
    std::array<std::array<char, source_room>, 3> field_source{};
    std::array<std::size_t, 3> field_source_length{};
    std::array<bool, 3> field_built{};
    std::array<std::array<char, opening_length>, step_count + 1> openings{};
    std::array<bool, step_count + 1> opening_built{};
    std::uint64_t openings_generation = 0;  // of program memory; 0 is none
};

// The reference points already found (step, 0 not found, -1 not looked for), as program
// memory of one generation has them.
struct ReferenceCache {
    std::array<int, 32> steps{};
    std::uint64_t generation = 0;  // 0 is none
};

// The run timer and the dim ready light that a pass of a run shows, drawn only when the screen
// is looked at: whether they are still to be drawn, and the timer's value then.
struct OwedFields {
    bool owed = false;
    double timer = 0;
};

struct Run {
    TraceCache trace;
    ReferenceCache references;
    OwedFields owed;
};

}  // namespace lumo
