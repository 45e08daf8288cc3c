#include "platform/user/WindowFromPoint.h"

#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

namespace {

// The topmost shown window among `parent`'s children (the top-level
// windows for none) whose screen rectangle holds the point.
HWND shownWindowAt(HWND parent, POINT point)
{
    for (HWND window = GetTopWindow(parent); window; window = GetWindow(window, GW_HWNDNEXT)) {
        RECT rect{};
        if (IsWindowVisible(window) && GetWindowRect(window, &rect) && PtInRect(&rect, point))
            return window;
    }
    return nullptr;
}

} // namespace

HWND WindowFromPoint(POINT point)
{
    HWND found = shownWindowAt(nullptr, point);
    // Each level is one window deeper, so the walk ends with the window tree.
    while (found) {
        HWND child = shownWindowAt(found, point);
        if (!child)
            break;
        found = child;
    }
    return found;
}
