/*
 * Answers pointer and button questions from the state that delivered events left, applying one
 * process-wide swap flag to the two button keys only.
 */
#include "platform/user/MouseButtons.h"

#include "platform/user/InputEvents.h"
#include "platform/user/MouseTracking.h"
#include "platform/user/SystemMetrics.h"

#include <atomic>

namespace {

std::atomic<bool> buttonsSwapped{false};

} // namespace

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    const DWORD packed = GetMessagePos();
    // Through SHORT so that a position left of the origin stays negative: the word 0xFFFB gives
    // -5, not 65531.
    point->x = static_cast<SHORT>(LOWORD(packed));
    point->y = static_cast<SHORT>(HIWORD(packed));
    return TRUE;
}

SHORT GetAsyncKeyState(int key)
{
    if (buttonsSwapped.load() && (key == VK_LBUTTON || key == VK_RBUTTON))
        return GetKeyState(key == VK_LBUTTON ? VK_RBUTTON : VK_LBUTTON);
    return GetKeyState(key);
}

BOOL SwapMouseButton(BOOL swap)
{
    return buttonsSwapped.exchange(swap != FALSE) ? TRUE : FALSE;
}

int MouseButtonsSwappedMetric()
{
    return buttonsSwapped.load() ? 1 : 0;
}
