#pragma once
// Moving several windows as one change, and a window's place as a record:
// a batch of positions gathered by DeferWindowPos is applied by
// EndDeferWindowPos all together, and WINDOWPLACEMENT gives the rectangle a
// window has when it is neither minimised nor maximised (here: always its
// rectangle, as there are no such states).
#include "platform/user/WindowGeometry.h"

struct HDWP__;
using HDWP = HDWP__*;

// A batch with room for `count` windows to begin with (it grows past that);
// null for a negative count.
HDWP BeginDeferWindowPos(int count);
// Adds the window's new position (as SetWindowPos takes it) to the batch and
// returns the batch to go on with. A null window is ignored, so that a
// control that has gone moves nothing; a handle that is no window ends the
// batch unapplied and gives null, as does a batch that is none.
HDWP DeferWindowPos(HDWP batch, HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// Applies every position of the batch, in the order they were added, and
// frees it. FALSE for a batch that is none, or when a window in it had gone
// meanwhile (the others are moved all the same).
BOOL EndDeferWindowPos(HDWP batch);

struct WINDOWPLACEMENT {
    UINT length = sizeof(WINDOWPLACEMENT);
    UINT flags = 0;
    UINT showCmd = 0;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

// The window's rectangle (a child's in its parent's client coordinates, any
// other window's in the screen's) as rcNormalPosition, and SW_SHOWNORMAL, or
// SW_HIDE while the window itself is hidden. FALSE for a handle that is no
// window or a record whose length is not set.
BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
// Moves and sizes the window to rcNormalPosition (no z-order change, no
// activation) and shows it with showCmd (SW_HIDE hides it). FALSE as for
// GetWindowPlacement.
BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement);
