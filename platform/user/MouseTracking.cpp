/*
 * Remembers, for the whole process, the last mouse position and at most one window waiting to hear
 * of a leave; a new request replaces the earlier one, whichever window made it.
 */
#include "platform/user/MouseTracking.h"

#include "platform/user/Messages.h"
#include "platform/user/Windows.h"

#include <mutex>

namespace {

struct MouseLeaveTracking {
    std::mutex lock;
    HWND tracked = nullptr;
    POINT last{0, 0};
};

MouseLeaveTracking& mouseLeaveTracking()
{
    static auto* instance = new MouseLeaveTracking;
    return *instance;
}

} // namespace

BOOL _TrackMouseEvent(TRACKMOUSEEVENT* request)
{
    if (!request || request->cbSize != sizeof(TRACKMOUSEEVENT) || !(request->dwFlags & TME_LEAVE) ||
        !IsWindow(request->hwndTrack))
        return FALSE;
    MouseLeaveTracking& tracking = mouseLeaveTracking();
    std::lock_guard guard(tracking.lock);
    if (request->dwFlags & TME_CANCEL) {
        // A cancel from a window that is not the tracked one succeeds but leaves the registration
        // alone.
        if (tracking.tracked == request->hwndTrack)
            tracking.tracked = nullptr;
        return TRUE;
    }
    tracking.tracked = request->hwndTrack;
    return TRUE;
}

DWORD GetMessagePos()
{
    MouseLeaveTracking& tracking = mouseLeaveTracking();
    std::lock_guard guard(tracking.lock);
    return MAKELONG(static_cast<WORD>(tracking.last.x), static_cast<WORD>(tracking.last.y));
}

void NoteMouseEvent(POINT screen, bool moved, HWND window)
{
    HWND left = nullptr;
    {
        MouseLeaveTracking& tracking = mouseLeaveTracking();
        std::lock_guard guard(tracking.lock);
        tracking.last = screen;
        // A button event, or a move still over the tracked window, updates the position only.
        if (!moved || !tracking.tracked || tracking.tracked == window)
            return;
        left = tracking.tracked;
        tracking.tracked = nullptr;
    }
    // Posted once the lock is released; the window may have been destroyed since it asked.
    if (IsWindow(left))
        PostMessageW(left, WM_MOUSELEAVE, 0, 0);
}
