#pragma once
// Stepping through wide text one unit at a time. Neither step looks at
// surrogate pairs or combining sequences; callers that need code points step
// over pairs themselves.
#include "platform/base/WinTypes.h"

// The unit after current; current itself at the terminator or for null.
LPWSTR CharNextW(LPCWSTR current);
// The unit before current, never before start; start when current is at or
// before it, and current when either is null.
LPWSTR CharPrevW(LPCWSTR start, LPCWSTR current);
