/*
 * Stores the state of each window's two scroll bars in the window table and reaches it through one
 * helper that checks the bar and holds the table's lock. The position is kept within the range
 * whenever either is set. Only showing or hiding a bar tells the window and repaints it; a new
 * range or position just changes the stored values.
 */
#include "platform/user/ScrollBars.h"

#include "platform/user/Painting.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowTable.h"

#include <algorithm>
#include <mutex>

using windowtable::table;
using windowtable::Window;
using windowtable::WindowTable;

namespace {

bool isOneBar(int bar)
{
    return bar == SB_HORZ || bar == SB_VERT;
}

// Runs `change` on the window's bar under the table's lock; false for no window or bar.
template <typename Change>
bool withScrollBar(HWND handle, int bar, Change change)
{
    // The bar is used as an array index below, so SB_BOTH must be split by the caller.
    if (!isOneBar(bar))
        return false;
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    Window* window = windows.find(handle);
    if (!window)
        return false;
    // Runs with the lock held, and the lock is not recursive: a change must not call anything that
    // takes it, such as InvalidateRect.
    change(window->scrollBars[bar]);
    return true;
}

} // namespace

BOOL ShowScrollBar(HWND window, int bar, BOOL show)
{
    bool changed = false;
    auto apply = [&](Window::ScrollBar& state) {
        // Gathers over both bars, so that showing bars already shown sends no WM_SIZE.
        changed = changed || state.shown != (show != FALSE);
        state.shown = show != FALSE;
    };
    bool found = bar == SB_BOTH ? withScrollBar(window, SB_HORZ, apply) && withScrollBar(window, SB_VERT, apply)
                                : withScrollBar(window, bar, apply);
    if (!found)
        return FALSE;
    if (changed) {
        // The client area changed size: the window hears it as after a resize.
        RECT client;
        GetClientRect(window, &client);
        // Sent after the lock is released. A client area of 300 by 200 is packed with 300 in the
        // low word and 200 in the high word.
        SendMessageW(window, WM_SIZE, 0, static_cast<LPARAM>(MAKELONG(static_cast<WORD>(client.right),
                                                                      static_cast<WORD>(client.bottom))));
        InvalidateRect(window, nullptr, TRUE);
    }
    return TRUE;
}

BOOL IsScrollBarShown(HWND window, int bar)
{
    bool shown = false;
    withScrollBar(window, bar, [&](const Window::ScrollBar& state) { shown = state.shown; });
    return shown ? TRUE : FALSE;
}

BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL)
{
    return withScrollBar(window, bar, [&](Window::ScrollBar& state) {
        state.minimum = minimum;
        // A reversed range collapses to its minimum (10 and 5 give 10 to 10), as std::clamp needs
        // ordered limits. A position of 80 becomes 50 when the range shrinks to 0 to 50.
        state.maximum = std::max(minimum, maximum);
        state.position = std::clamp(state.position, state.minimum, state.maximum);
    }) ? TRUE : FALSE;
}

BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum)
{
    return withScrollBar(window, bar, [&](const Window::ScrollBar& state) {
        if (minimum)
            *minimum = state.minimum;
        if (maximum)
            *maximum = state.maximum;
    }) ? TRUE : FALSE;
}

int SetScrollPos(HWND window, int bar, int position, BOOL)
{
    // Stays 0 when there is no such window or bar, which the caller cannot tell from a real
    // position of 0.
    int previous = 0;
    withScrollBar(window, bar, [&](Window::ScrollBar& state) {
        previous = state.position;
        state.position = std::clamp(position, state.minimum, state.maximum);
    });
    return previous;
}

int GetScrollPos(HWND window, int bar)
{
    int position = 0;
    withScrollBar(window, bar, [&](const Window::ScrollBar& state) { position = state.position; });
    return position;
}
