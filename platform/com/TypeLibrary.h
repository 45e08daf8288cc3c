#pragma once
// Type libraries served from generated tables, and the process's list of
// registered libraries that LoadRegTypeLib searches.
#include "platform/com/TypeLibraryTable.h"

constexpr WORD TypeLibraryAnyVersion = 0xFFFF;

// Adds `table` to the process's libraries; it must stay valid for the life
// of the process. Generated tables register themselves while the program
// starts. Registering a table twice has no effect.
void RegisterTypeLibraryTable(const TypeLibraryTable* table);

// A new library object over `table`, with one reference for the caller.
HRESULT CreateTypeLibFromTable(const TypeLibraryTable& table, ITypeLib** typeLib);

// The registered library `libid` of version `major` with the highest minor
// version not below `minor`; both TypeLibraryAnyVersion take the newest
// registered version. The tables are language-neutral, so `locale` is not
// looked at. TYPE_E_LIBNOTREGISTERED when none fits.
HRESULT LoadRegTypeLib(REFGUID libid, WORD major, WORD minor, LCID locale, ITypeLib** typeLib);
