/*
 * Keeps one holder per thread and forgets a destroyed one lazily, when GetCapture, which
 * SetCapture also calls, next looks at it.
 */
#include "platform/user/MouseCapture.h"

#include "platform/user/Windows.h"

namespace {

thread_local HWND captured = nullptr;

} // namespace

HWND SetCapture(HWND window)
{
    const HWND previous = GetCapture();
    captured = window;
    return previous;
}

BOOL ReleaseCapture()
{
    captured = nullptr;
    return TRUE;
}

HWND GetCapture()
{
    if (captured && !IsWindow(captured))
        captured = nullptr;
    return captured;
}
