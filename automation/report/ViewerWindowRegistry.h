#pragma once
// The 32-bit numbers by which a report viewer names its windows to the
// report: the export interface's parent-window argument is 32 bits wide
// and a window handle here is a pointer, which must never be cut to fit.
// A viewer registers its window and passes the number; the report turns
// the number back into the handle. Numbers start at 1, are never reused
// while the process runs and never name another window, so a stale number
// stays unknown. Process-wide; every call may come from any thread.
#include "platform/base/WinTypes.h"

#include <cstdint>

namespace ViewerWindowRegistry {

// The number of `window`: the one it already has, else a new one; 0 for
// a null window or when memory runs out.
uint32_t registerWindow(HWND window);
// The window of `number`; null for 0 or a number that names none (never
// registered, or unregistered since).
HWND windowOf(uint32_t number);
// Forgets the number of `window`, which then names nothing.
void unregisterWindow(HWND window);

} // namespace ViewerWindowRegistry
