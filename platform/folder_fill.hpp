// A machine folder made or brought up to date from the ready one a build makes (pictures,
// screen map, translator files, default settings, the shipped cards).
#pragma once

#include <string>

namespace lumo {

// The program's own files of `from` (schermi/*.bld, lumo.asc, lumo.tbl, lumolib.001,
// lumolib.002) replace those of `to`, so a newer build shows its newer pictures; every other
// file of `from` (lumo.inf, schede/index, the cards) is copied only where `to` has none, so
// nothing the user made or changed is touched. Folders are made as needed, schede/ always.
// Returns "" when done, or what could not be done (the rest is done all the same).
std::string fill_machine_folder(const std::string& from, const std::string& to);

}  // namespace lumo
