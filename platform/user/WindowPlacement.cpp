/*
 * Carries a batch of window positions from DeferWindowPos to EndDeferWindowPos, and turns a
 * window's rectangle and visibility into a record and back. Nothing moves until the end call,
 * which replays the stored entries through SetWindowPos. The batch is a plain heap object, freed
 * either by the end call or by a deferral that fails.
 */
#include "platform/user/WindowPlacement.h"

#include "platform/user/WindowState.h"

#include <vector>

namespace {
constexpr DWORD placementInvalidParameter = 87;
}

struct HDWP__ {
    struct Position {
        HWND window;
        HWND insertAfter;
        int x;
        int y;
        int width;
        int height;
        UINT flags;
    };
    std::vector<Position> positions;
};

HDWP BeginDeferWindowPos(int count)
{
    if (count < 0) {
        SetLastError(placementInvalidParameter);
        return nullptr;
    }
    auto* batch = new HDWP__;
    batch->positions.reserve(static_cast<size_t>(count));
    return batch;
}

HDWP DeferWindowPos(HDWP batch, HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    if (!batch)
        return nullptr;
    if (!window)
        return batch;
    // A dead handle frees the batch, so the caller must go on with the returned pointer and not
    // with the one it passed in.
    if (!IsWindow(window)) {
        delete batch;
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    batch->positions.push_back(HDWP__::Position{window, insertAfter, x, y, width, height, flags});
    return batch;
}

BOOL EndDeferWindowPos(HDWP batch)
{
    if (!batch)
        return FALSE;
    bool all = true;
    // SetWindowPos stands left of the && so that it still runs after an earlier entry failed.
    for (const HDWP__::Position& position : batch->positions)
        all = SetWindowPos(position.window, position.insertAfter, position.x, position.y, position.width,
                           position.height, position.flags) && all;
    delete batch;
    return all ? TRUE : FALSE;
}

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement)
{
    RECT rect;
    if (!placement || placement->length != sizeof(WINDOWPLACEMENT) || !GetWindowRect(window, &rect))
        return FALSE;
    // An owned pop-up has a parent too, but its place is on the screen, so WS_CHILD decides.
    HWND parent = (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr;
    if (parent)
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    placement->flags = 0;
    placement->showCmd = (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) ? SW_SHOWNORMAL : SW_HIDE;
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    placement->rcNormalPosition = rect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement)
{
    if (!placement || placement->length != sizeof(WINDOWPLACEMENT) || !IsWindow(window))
        return FALSE;
    // The record holds edges while SetWindowPos takes a size: left 10 and right 110 give a width
    // of 100.
    const RECT& rect = placement->rcNormalPosition;
    if (!SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                      SWP_NOZORDER | SWP_NOACTIVATE))
        return FALSE;
    ShowWindow(window, static_cast<int>(placement->showCmd));
    return TRUE;
}
