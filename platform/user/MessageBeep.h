#pragma once
// The warning sound a control gives for input it refuses. There is no
// speaker behind the layer: each sound is counted, so that a host or a
// test can tell that one was given.
#include "platform/base/WinTypes.h"

#include <cstdint>

// Gives the sound of the type (0: the default sound); TRUE.
BOOL MessageBeep(UINT type);
// The sounds given in the process so far.
uint32_t MessageBeepCount();
