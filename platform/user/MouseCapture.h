#pragma once
// The window of the calling thread that receives the mouse while a drag
// runs. There is no pointer device here: the capture only records which
// window holds it, so code that captures and releases around a drag works
// as it would with one.
#include "platform/base/WinTypes.h"

// Gives the capture to `window` (none releases it); the previous holder.
HWND SetCapture(HWND window);
// Releases the capture; TRUE also when none was held.
BOOL ReleaseCapture();
// The holder of the capture; none when no window holds it or the holder
// has been destroyed.
HWND GetCapture();
