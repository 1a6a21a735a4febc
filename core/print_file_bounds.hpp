// The bounds of lumo.prn and lumodbg.prn as a user sets them, for lumosim and lumokeys alike:
// --tape-limit=SIZE and --trace-limit=SIZE, else LUMO_TAPE_LIMIT and LUMO_TRACE_LIMIT, else
// the defaults (64 MiB of tape, 256 MiB of trace). Past its bound a file's oldest part moves
// to "<name>.1" (core/print_files.cpp).
//
//   lumo::PrintFileBounds bounds;
//   if (!lumo::read_print_file_bounds(line, "lumosim", std::cerr, bounds)) return 2;
//   lumo::set_print_file_bounds(m, bounds);
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "core/machine.hpp"
#include "platform/command_line.hpp"

namespace lumo {

struct PrintFileBounds {
    std::uint64_t tape = default_tape_bound;
    std::uint64_t trace = default_trace_bound;
};

// SIZE: a whole number of bytes, or of KiB, MiB, GiB or TiB with K, M, G or T after it (in
// either case, "iB" or "B" allowed after the letter); 0 for no bound. Nothing for any other text.
std::optional<std::uint64_t> read_size(std::string_view text);

// The bounds the command line and the environment give; false, told on err as
// "program: ...", when a value cannot be read.
bool read_print_file_bounds(const CommandLine& line, const std::string& program, std::ostream& err,
                            PrintFileBounds& bounds);

void set_print_file_bounds(Machine& m, const PrintFileBounds& bounds);

}  // namespace lumo
