#pragma once
// The folders temporary files go into. The engine keeps its own in a folder
// that nobody but this process's user can read or write, inside the shared
// temporary folder, since the files can hold report bodies.
#include <string>

// The shared temporary folder: $TMPDIR when set and not empty, else /tmp;
// without a trailing '/'.
std::string SharedTempFolderPath();

// What a temporary file is for: scratch that goes when the process ends
// (and is removed by the next process should it be killed first), or a file
// kept after the process, such as a copy the user is told about.
enum class TempFileUse { Scratch, Kept };

// Why the engine's temporary folder cannot be had: the errno value, the
// folder at fault and a sentence that names it.
struct TempFolderFailure {
    int error = 0;
    std::string folder;
    std::string problem;
};

// The engine's temporary folder: "lumora-<uid>" in the shared temporary
// folder for kept files, and its subfolder "<pid>" for scratch; without a
// trailing '/'. The folders are made (mode 0700) when missing; the user's
// folder is refused when it is a symbolic link, not a folder, not the
// user's own or open to anyone else, since another user could then read
// the files kept there or swap them. A process holds its scratch folder (an
// flock on it) from its first use for as long as the folder exists, and on
// that use removes what an earlier process of the same number left in it.
// Each use first removes the scratch folders that no process holds and
// whose processes no longer run (a killed run cannot remove its own files).
// False on failure, with `failure` saying why.
bool EngineTempFolderPath(TempFileUse use, std::string& folder, TempFolderFailure& failure);
