/*
 * Keeps each window's due area as one bounding rectangle and an erase flag in the shared window
 * table, and turns it into painting. InvalidateRect spreads an area down through the child windows
 * and wakes their threads; a thread's queue then asks TakePaintMessage for a due window, and
 * BeginPaint clears the area and obtains the context that EndPaint hands back. UpdateWindow and
 * RedrawWindow can send the message directly instead. The table's lock is released before messages
 * are sent, queues are woken or the renderer is called.
 */
#include "platform/user/Painting.h"

#include "platform/kernel/Threads.h"
#include "platform/user/WindowTable.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

using windowtable::table;
using windowtable::Window;
using windowtable::WindowTable;

namespace {

std::atomic<WindowRenderer*> installedRenderer{nullptr};

bool emptyRect(const RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

RECT clientOf(const Window& window)
{
    // The window's size moved to the origin: a rect of (20, 10, 120, 60) gives (0, 0, 100, 50).
    return RECT{0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
}

RECT intersection(const RECT& a, const RECT& b)
{
    // Areas that do not meet give an inverted rectangle (0 to 10 and 20 to 30 give left 20, right
    // 10), which emptyRect counts as empty.
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

RECT bounds(const RECT& a, const RECT& b)
{
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Adds the area to the window's update area and, moved into their
// coordinates, to its children's; the threads to wake are collected.
void invalidate(WindowTable& windows, HWND handle, const RECT& area, bool erase, std::vector<DWORD>& threads)
{
    Window* window = windows.find(handle);
    if (!window)
        return;
    RECT part = intersection(area, clientOf(*window));
    if (emptyRect(part))
        return;
    // The bounds may take in places nobody invalidated: (0, 0, 10, 10) and (50, 50, 60, 60) become
    // (0, 0, 60, 60). The old rectangle counts only while updateDue is set.
    window->update = window->updateDue ? bounds(window->update, part) : part;
    window->updateDue = true;
    // Once asked for, erasing stays due until the area is validated, even if later calls do not
    // ask for it.
    window->eraseDue = window->eraseDue || erase;
    threads.push_back(window->threadId);
    for (HWND child : windows.zOrder(handle)) {
        const Window* childWindow = windows.find(child);
        if (!(childWindow->style & WS_CHILD))
            continue;
        // With the part spanning 30 to 80 and the child's left edge at 50, the child gets -20 to
        // 30, which the recursive call clips to start at 0.
        RECT moved{part.left - childWindow->rect.left, part.top - childWindow->rect.top,
                   part.right - childWindow->rect.left, part.bottom - childWindow->rect.top};
        invalidate(windows, child, moved, erase, threads);
    }
}

bool invalidateArea(HWND handle, const RECT* rect, bool erase)
{
    std::vector<DWORD> threads;
    {
        WindowTable& windows = table();
        std::lock_guard<std::mutex> guard(windows.lock);
        Window* window = windows.find(handle);
        if (!window)
            return false;
        invalidate(windows, handle, rect ? *rect : clientOf(*window), erase, threads);
    }
    // Each window reached adds its thread, so duplicates are removed to wake every thread once.
    std::sort(threads.begin(), threads.end());
    threads.erase(std::unique(threads.begin(), threads.end()), threads.end());
    // Woken only after the table's lock is released: GetMessageW calls TakePaintMessage with its
    // queue locked, so taking a queue's lock under the table's lock would reverse that order and
    // could deadlock.
    for (DWORD thread : threads)
        WakeThreadQueue(thread);
    return true;
}

// The first window of the subtree, parents before children and the bottom
// of the z-order first, that is shown, belongs to `thread`, is accepted and
// has an area to paint.
HWND firstToPaint(WindowTable& windows, const std::vector<HWND>& siblings, DWORD thread, HWND filter)
{
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
        const Window* window = windows.find(*it);
        // A hidden window hides its whole subtree, so its children are not searched; their areas
        // stay due until it is shown.
        if (!window || !(window->style & WS_VISIBLE))
            continue;
        bool accepted = !filter || *it == filter || windows.isDescendant(filter, *it);
        if (window->updateDue && window->threadId == thread && accepted)
            return *it;
        // Searched even when this window is not accepted, since the filter window may lie further
        // down.
        if (HWND child = firstToPaint(windows, windows.zOrder(*it), thread, filter))
            return child;
    }
    return nullptr;
}

// Sends WM_PAINT to the window and, with `children`, to its shown children, where an area is due.
void paintNow(HWND handle, bool children)
{
    RECT due;
    if (GetUpdateRect(handle, &due, FALSE))
        SendMessageW(handle, WM_PAINT, 0, 0);
    if (!children)
        return;
    // The handles are copied because the table's lock cannot be held while painting: a window
    // procedure may call BeginPaint, which takes it again.
    std::vector<HWND> below;
    {
        WindowTable& windows = table();
        std::lock_guard<std::mutex> guard(windows.lock);
        for (auto it = windows.zOrder(handle).rbegin(); it != windows.zOrder(handle).rend(); ++it)
            if (windows.isShown(*it))
                below.push_back(*it);
    }
    for (HWND child : below)
        paintNow(child, true);
}

} // namespace

WindowRenderer* SetWindowRenderer(WindowRenderer* renderer)
{
    return installedRenderer.exchange(renderer);
}

WindowRenderer* GetWindowRenderer()
{
    return installedRenderer.load();
}

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase)
{
    if (!invalidateArea(handle, rect, erase)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL ValidateRect(HWND handle, const RECT* rect)
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    Window* window = windows.find(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The update area is kept as its bounds, so only a rectangle covering them validates it.
    RECT covered = rect ? intersection(*rect, window->update) : window->update;
    // With (0, 0, 60, 60) due, validating (0, 0, 60, 30) changes nothing, while (-5, -5, 100, 100)
    // clears it all.
    if (!rect || covered == window->update) {
        window->updateDue = false;
        window->eraseDue = false;
        window->update = RECT{};
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND handle, RECT* rect, BOOL)
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    const Window* window = windows.find(handle);
    if (!window)
        return FALSE;
    if (rect)
        *rect = window->updateDue ? window->update : RECT{};
    return window->updateDue ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND handle)
{
    if (!IsWindow(handle))
        return FALSE;
    paintNow(handle, false);
    return TRUE;
}

BOOL RedrawWindow(HWND handle, const RECT* rect, HRGN region, UINT flags)
{
    if (!IsWindow(handle))
        return FALSE;
    // A region's shape is not looked at; a null area stands for the whole client area.
    const RECT* area = region ? nullptr : rect;
    // Validation wins when both flags are given. Painting at once comes last, so that it sees the
    // outcome of either.
    if (flags & RDW_VALIDATE)
        ValidateRect(handle, area);
    else if (flags & RDW_INVALIDATE)
        invalidateArea(handle, area, (flags & RDW_ERASE) != 0);
    if (flags & RDW_UPDATENOW)
        paintNow(handle, (flags & RDW_ALLCHILDREN) != 0);
    return TRUE;
}

HDC BeginPaint(HWND handle, PAINTSTRUCT* paint)
{
    if (!paint)
        return nullptr;
    *paint = PAINTSTRUCT{};
    bool erase = false;
    {
        WindowTable& windows = table();
        std::lock_guard<std::mutex> guard(windows.lock);
        Window* window = windows.find(handle);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        paint->rcPaint = window->updateDue ? window->update : RECT{};
        erase = window->eraseDue;
        // Cleared before the renderer and the window procedure run, so that an area invalidated
        // while painting stays due for the next WM_PAINT. The erase flag was copied first for use
        // below.
        window->updateDue = false;
        window->eraseDue = false;
        window->update = RECT{};
    }
    WindowRenderer* renderer = GetWindowRenderer();
    paint->hdc = renderer ? renderer->beginPaint(handle, paint->rcPaint) : nullptr;
    // A context exists only if there was a renderer, so the pointer needs no second test here.
    if (paint->hdc && erase && !SendMessageW(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0))
        renderer->eraseBackground(handle, paint->hdc, paint->rcPaint);
    return paint->hdc;
}

BOOL EndPaint(HWND handle, const PAINTSTRUCT* paint)
{
    WindowRenderer* renderer = GetWindowRenderer();
    if (paint && paint->hdc && renderer)
        renderer->endPaint(handle, paint->hdc);
    return TRUE;
}

void RepaintAfterChange(HWND handle, const RECT* formerArea)
{
    HWND parent = GetParent(handle);
    // Only a child window uncovers part of its parent; formerArea is already in the parent's
    // coordinates.
    if (formerArea && parent && (GetWindowLongW(handle, GWL_STYLE) & WS_CHILD))
        invalidateArea(parent, formerArea, true);
    invalidateArea(handle, nullptr, true);
    if (WindowRenderer* renderer = GetWindowRenderer())
        renderer->windowChanged(handle);
}

bool TakePaintMessage(HWND filter, MSG* msg)
{
    HWND due = nullptr;
    {
        WindowTable& windows = table();
        std::lock_guard<std::mutex> guard(windows.lock);
        // Nothing is cleared here: the same window is found again until BeginPaint or ValidateRect
        // takes its area away.
        due = firstToPaint(windows, windows.zOrder(nullptr), GetCurrentThreadId(), filter);
    }
    if (!due)
        return false;
    // GetMessageW passes null just to learn, before it waits, whether a paint is due.
    if (msg) {
        *msg = MSG{};
        msg->hwnd = due;
        msg->message = WM_PAINT;
    }
    return true;
}
