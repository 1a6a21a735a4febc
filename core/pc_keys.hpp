// The PC keyboard on the machine: which key of the machine each PC key works while no program
// runs. The table is data, over the keys as Platform::read_key gives them (one character, or
// "\0" + scan code), so every back end uses it as it is.
//
//   dispatch_key(m, machine_key_for_pc_key(m.pf->read_key()));
//
// Keys whose sign is on a PC keyboard are themselves (digits, point, + - / *, the letters of
// the registers and jumps, x); the rest are mnemonic (arrows, Enter, Tab) and the commands of
// the panel and the switches are function keys. SPEGNI (F10) and AZZERA TUTTO (F12) are on
// function keys only, so no single mistyped key of the typing keys ends the program or wipes
// its memory.
#pragma once

#include <span>
#include <string>

namespace lumo {

struct PcKey {
    char character;  // the character typed, when scan is 0
    int scan;        // the scan code of a two-byte key, or 0
    char machine;    // the key character of the machine (code page 437)
    const char*
        label;  // the PC key as the documents name it (tests/core/test_pc_key_documents.cpp)
};

std::span<const PcKey> pc_key_table();

// The machine's key character for a PC key, or "" for a key that works none (which the
// dispatcher answers with the unknown-key signal).
std::string machine_key_for_pc_key(const std::string& pc_key);

}  // namespace lumo
