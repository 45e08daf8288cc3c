#pragma once
// Where lumora finds the engine module and the libraries the engine loads
// from its own folder (the user function library manager, the implode
// library): beside the program, as a build folder holds them, else in the
// installed module folder, found by its path relative to the program's
// folder so that an installed tree works wherever it is put.
#include <string>
#include <vector>

// The program's folder, then the installed module folder, each without a
// trailing '/'.
std::vector<std::string> EngineFolders();
// Makes the engine this program runs search the engine folders, in order,
// for the libraries it loads.
void UseEngineFolders();
