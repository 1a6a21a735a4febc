// One machine folder, one calculator at a time. Two of them in a folder would step on each
// other's files: "£" in one deletes the print files the other appends to (its tape is then
// lost), a screen save of one comes back on the other's screen, and lumo.inf keeps whichever
// settings were saved last. lumosim and lumokeys therefore take the folder's lock at start
// and keep it while they run; the second is refused before it touches anything.
//
//   if (lumo::lock_machine_folder() == lumo::FolderLock::held_by_another) { say so; exit 1; }
#pragma once

#include <string>

namespace lumo {

enum class FolderLock {
    taken,            // held until the process ends
    held_by_another,  // another lumosim or lumokeys works in this folder
    not_available,    // the file system has no locks: the program goes on without one
};

// Locks the current folder (an advisory lock on the folder itself, so no file is added to
// it); the lock goes with the process, however it ends.
FolderLock lock_machine_folder();

// The refusal of a second calculator, naming the folder.
std::string folder_in_use_message();

}  // namespace lumo
