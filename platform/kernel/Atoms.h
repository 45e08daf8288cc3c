#pragma once
// The global atom table: named atoms a host adds to pass settings to the
// engine. The table is shared by the whole process; names compare without case.
#include "platform/base/WinTypes.h"

ATOM GlobalAddAtomW(LPCWSTR name);
ATOM GlobalFindAtomW(LPCWSTR name);
ATOM GlobalDeleteAtom(ATOM atom);
