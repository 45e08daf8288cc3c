#include "platform/user/WindowGeometry.h"

#include "platform/user/Painting.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowState.h"
#include "platform/user/WindowTable.h"

#include <algorithm>
#include <mutex>

using windowtable::table;
using windowtable::Window;
using windowtable::WindowTable;

namespace {

LPARAM packedPoint(LONG x, LONG y)
{
    return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
}

// Places the window after `insertAfter` in its siblings' z-order; false
// when that is neither a sibling nor HWND_TOP or HWND_BOTTOM.
bool reorder(WindowTable& windows, HWND handle, HWND insertAfter)
{
    std::vector<HWND>& siblings = windows.zOrder(windows.find(handle)->parent);
    if (insertAfter == handle)
        return true;
    if (insertAfter != HWND_TOP && insertAfter != HWND_BOTTOM &&
        std::find(siblings.begin(), siblings.end(), insertAfter) == siblings.end())
        return false;
    windows.unlink(handle);
    if (insertAfter == HWND_TOP)
        siblings.insert(siblings.begin(), handle);
    else if (insertAfter == HWND_BOTTOM)
        siblings.push_back(handle);
    else
        siblings.insert(std::find(siblings.begin(), siblings.end(), insertAfter) + 1, handle);
    return true;
}

// The size a top-level window asked to become width x height accepts: its
// answer to WM_GETMINMAXINFO bounds it. Children are not asked, as their
// parents lay them out.
void boundByTrackingSizes(HWND handle, int& width, int& height)
{
    RECT rect;
    if ((GetWindowLongW(handle, GWL_STYLE) & WS_CHILD) || !GetWindowRect(handle, &rect))
        return;
    if (width == rect.right - rect.left && height == rect.bottom - rect.top)
        return;
    MINMAXINFO info;
    info.ptMaxSize = POINT{DefaultMaxTrackSize, DefaultMaxTrackSize};
    info.ptMaxTrackSize = POINT{DefaultMaxTrackSize, DefaultMaxTrackSize};
    SendMessageW(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // A window whose smallest size exceeds its largest gets the smallest, as the limits are checked in that order.
    width = std::max<int>(std::min<int>(width, info.ptMaxTrackSize.x), info.ptMinTrackSize.x);
    height = std::max<int>(std::min<int>(height, info.ptMaxTrackSize.y), info.ptMinTrackSize.y);
}

} // namespace

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    if (!(flags & SWP_NOSIZE))
        boundByTrackingSizes(handle, width, height);
    bool moved = false;
    bool sized = false;
    RECT before;
    RECT now;
    {
        WindowTable& windows = table();
        std::lock_guard<std::mutex> guard(windows.lock);
        Window* window = windows.find(handle);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (!(flags & SWP_NOZORDER) && !reorder(windows, handle, insertAfter)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        RECT& rect = window->rect;
        before = rect;
        LONG newWidth = (flags & SWP_NOSIZE) ? rect.right - rect.left : std::max(width, 0);
        LONG newHeight = (flags & SWP_NOSIZE) ? rect.bottom - rect.top : std::max(height, 0);
        LONG left = (flags & SWP_NOMOVE) ? rect.left : x;
        LONG top = (flags & SWP_NOMOVE) ? rect.top : y;
        moved = left != rect.left || top != rect.top;
        sized = newWidth != rect.right - rect.left || newHeight != rect.bottom - rect.top;
        rect = RECT{left, top, left + newWidth, top + newHeight};
        now = rect;
    }
    if (moved)
        SendMessageW(handle, WM_MOVE, 0, packedPoint(now.left, now.top));
    if (sized)
        SendMessageW(handle, WM_SIZE, SIZE_RESTORED, packedPoint(now.right - now.left, now.bottom - now.top));
    if (moved || sized)
        RepaintAfterChange(handle, &before);
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(handle, SW_SHOWNA);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(handle, SW_HIDE);
    return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL)
{
    return SetWindowPos(handle, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL GetWindowRect(HWND handle, RECT* rect)
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    const Window* window = windows.find(handle);
    if (!window || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    POINT origin = windows.screenOrigin(handle);
    *rect = RECT{origin.x, origin.y, origin.x + window->rect.right - window->rect.left,
                 origin.y + window->rect.bottom - window->rect.top};
    return TRUE;
}

BOOL GetClientRect(HWND handle, RECT* rect)
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    const Window* window = windows.find(handle);
    if (!window || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = RECT{0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
    // Shown scroll bars keep their strips out of the client area.
    if (window->scrollBars[SB_HORZ].shown)
        rect->bottom = std::max<LONG>(0, rect->bottom - GetSystemMetrics(SM_CYHSCROLL));
    if (window->scrollBars[SB_VERT].shown)
        rect->right = std::max<LONG>(0, rect->right - GetSystemMetrics(SM_CXVSCROLL));
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    if ((from && !windows.find(from)) || (to && !windows.find(to))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    POINT source = from ? windows.screenOrigin(from) : POINT{};
    POINT target = to ? windows.screenOrigin(to) : POINT{};
    LONG dx = source.x - target.x;
    LONG dy = source.y - target.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

BOOL ClientToScreen(HWND handle, POINT* point)
{
    if (!IsWindow(handle) || !point)
        return FALSE;
    MapWindowPoints(handle, nullptr, point, 1);
    return TRUE;
}

BOOL ScreenToClient(HWND handle, POINT* point)
{
    if (!IsWindow(handle) || !point)
        return FALSE;
    MapWindowPoints(nullptr, handle, point, 1);
    return TRUE;
}

HWND GetWindow(HWND handle, UINT command)
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    const Window* window = windows.find(handle);
    if (!window)
        return nullptr;
    if (command == GW_CHILD) {
        const std::vector<HWND>& children = windows.zOrder(handle);
        return children.empty() ? nullptr : children.front();
    }
    const std::vector<HWND>& siblings = windows.zOrder(window->parent);
    auto place = std::find(siblings.begin(), siblings.end(), handle);
    switch (command) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return place + 1 == siblings.end() ? nullptr : *(place + 1);
    case GW_HWNDPREV:
        return place == siblings.begin() ? nullptr : *(place - 1);
    default:
        return nullptr;
    }
}

HWND ChildWindowFromPoint(HWND parent, POINT point)
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    const Window* window = windows.find(parent);
    if (!window)
        return nullptr;
    RECT client{0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
    if (!PtInRect(&client, point))
        return nullptr;
    for (HWND child : windows.zOrder(parent))
        if (PtInRect(&windows.find(child)->rect, point))
            return child;
    return parent;
}

HWND GetTopWindow(HWND parent)
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    if (parent && !windows.find(parent))
        return nullptr;
    const std::vector<HWND>& children = windows.zOrder(parent);
    return children.empty() ? nullptr : children.front();
}

HWND GetAncestor(HWND handle, UINT command)
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    const Window* window = windows.find(handle);
    if (!window || (command != GA_PARENT && command != GA_ROOT))
        return nullptr;
    if (command == GA_PARENT)
        return (window->style & WS_CHILD) ? window->parent : nullptr;
    while ((window->style & WS_CHILD) && window->parent) {
        handle = window->parent;
        window = windows.find(handle);
    }
    return handle;
}
