#include "platform/user/MouseTracking.h"

#include "platform/user/Messages.h"
#include "platform/user/Windows.h"

#include <mutex>

namespace {

struct LeaveTracking {
    std::mutex lock;
    HWND tracked = nullptr;
};

LeaveTracking& leaveTracking()
{
    static auto* instance = new LeaveTracking;
    return *instance;
}

} // namespace

BOOL _TrackMouseEvent(TRACKMOUSEEVENT* request)
{
    if (!request || request->cbSize != sizeof(TRACKMOUSEEVENT) || !(request->dwFlags & TME_LEAVE) ||
        !IsWindow(request->hwndTrack))
        return FALSE;
    LeaveTracking& tracking = leaveTracking();
    std::lock_guard guard(tracking.lock);
    if (request->dwFlags & TME_CANCEL) {
        if (tracking.tracked == request->hwndTrack)
            tracking.tracked = nullptr;
        return TRUE;
    }
    tracking.tracked = request->hwndTrack;
    return TRUE;
}

void NoteMouseOver(HWND window)
{
    HWND left = nullptr;
    {
        LeaveTracking& tracking = leaveTracking();
        std::lock_guard guard(tracking.lock);
        if (!tracking.tracked || tracking.tracked == window)
            return;
        left = tracking.tracked;
        tracking.tracked = nullptr;
    }
    if (IsWindow(left))
        PostMessageW(left, WM_MOUSELEAVE, 0, 0);
}
