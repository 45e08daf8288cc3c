#pragma once
// What a top-level window of the layer is to a real display: its kind (by
// class and style), title, rectangle, owner, whether it is shown, modal
// (its owner disabled while it is up), resizable (a sizing border) and
// decorated (a caption; menus, drop-down lists and popups without one have
// none).
#include "platform/user/DisplayConnection.h"

// Whether the window is a top-level window (no child), which a display shows as a window of its own.
bool IsTopLevelWindow(HWND window);
// The properties of a top-level window; those of no window (shown false) for a handle that is none.
TopLevelProperties TopLevelPropertiesOf(HWND window);
