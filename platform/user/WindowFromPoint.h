#pragma once
// The window under a point of the screen, as a drag asks for its drop
// target, and the private messages that item trees and field lists
// exchange with the windows they drag onto.
#include "platform/user/Windows.h"

// Asked of the window under the cursor during a drag: lParam a POINT* in
// screen coordinates; nonzero when it would take a drop there.
constexpr UINT WM_DRAGDROP_QUERY = 0x609;
// The drop: lParam the dragged items (a list of the sender's kind) or the
// sender's own value.
constexpr UINT WM_DRAGDROP_DROP = 0x60A;

// The deepest shown window whose rectangle holds the screen point: the
// topmost shown top-level window there, then, level by level, its topmost
// shown child there. Null when no shown window holds it.
HWND WindowFromPoint(POINT point);
