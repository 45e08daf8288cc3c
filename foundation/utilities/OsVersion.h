#pragma once
// Which family and version of the operating system the engine runs on, for
// the code paths that differ between them. This platform always answers as a
// system of the NT family; it is never of the 9x family.

// The system is of the NT family (from the version record kept for the
// process, read on first use).
bool IsWindowsNT();
// The system is of the 9x family (from the same record).
bool IsWindows9x();
// The system is of the NT family and, unless `version` is 0, its major
// version + minor version / 100, computed in doubles from a fresh query,
// equals `version` exactly (5.01 for 5.1).
bool IsWindowsNTVersion(double version);
