// The temporaries a killed calculator left in its machine folder. Every file the machine
// writes whole goes through a temporary beside it, "<name>.XXXXXX" (platform/files.hpp); a
// process killed (kill -9, a crash, a power cut) between its creation and its rename leaves it
// behind, and nothing else ever removes it. The program that holds the folder's lock removes
// them at start, before it writes anything:
//
//   if (lock_machine_folder() == FolderLock::taken) remove_leftover_temporaries(".");
//
// A leftover is a regular file of the user's, private as mkstemp makes it (mode 0600), named
// after one of the machine's own files with a dot and six letters or digits: "lumo.inf.Zx81Qw",
// "schede/lumocard.007.Ab12Cd", "schermi/lumo.bld.Q1w2E3". A file of the user's that only looks
// like one keeps its name and mode (cp gives "schede/index.backup" 0644) and is left alone.
// Another program setting up the folder at that moment (lumobas, which takes no lock) may lose
// a temporary it was still writing: it says so and the next start completes the copy.
#pragma once

#include <string>

namespace lumo {

// Whether a name in a machine folder's folder ("", "schede", "schermi") is a leftover's.
bool is_leftover_name(const std::string& folder, const std::string& name);

// Removes the leftovers in the machine folder, schede/ and schermi/; how many were removed.
int remove_leftover_temporaries(const std::string& machine_folder);

}  // namespace lumo
