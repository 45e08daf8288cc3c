/*
 * Changes the visible and disabled style bits and the process-wide focus, and sends the messages
 * that go with each change. The table's lock is held only for short reads and writes and released
 * before a message goes out, since handlers may call back into these functions and the mutex is
 * not recursive. Hiding and disabling first move the focus away, then change the bit, then notify
 * the window.
 */
#include "platform/user/WindowState.h"

#include "platform/user/Activation.h"
#include "platform/user/Painting.h"
#include "platform/user/TopLevelWindows.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowTable.h"

#include <mutex>
#include <optional>

using windowtable::table;
using windowtable::Window;
using windowtable::WindowTable;

namespace {

// Sets or clears a style bit; whether it was set before, or nothing for a handle that is no window.
std::optional<bool> changeStyle(HWND handle, DWORD bit, bool set)
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    Window* window = windows.find(handle);
    if (!window)
        return std::nullopt;
    // The old bit is read under the same lock that writes the new one, so callers can tell a real
    // change from a repeated request.
    bool before = (window->style & bit) != 0;
    window->style = set ? window->style | bit : window->style & ~bit;
    return before;
}

// Whether the focus is on the window or inside it.
bool holdsFocus(HWND handle)
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    // Without the first test, a null handle would match when nothing has the focus.
    return windows.focus && (windows.focus == handle || windows.isDescendant(handle, windows.focus));
}

// A top-level window that is no menu or dropped list: shown, it becomes the active one.
bool takesActivation(HWND handle)
{
    if (!IsTopLevelWindow(handle))
        return false;
    const TopLevelKind kind = TopLevelPropertiesOf(handle).kind;
    return kind != TopLevelKind::Menu && kind != TopLevelKind::DropDownList;
}

} // namespace

BOOL ShowWindow(HWND handle, int command)
{
    bool show = command != SW_HIDE;
    if (!show && holdsFocus(handle))
        SetFocus(GetParent(handle));
    const bool topLevel = takesActivation(handle);
    if (!show && topLevel)
        ActivateAfterHiding(handle);
    std::optional<bool> before = changeStyle(handle, WS_VISIBLE, show);
    if (!before) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A repeated show or hide sends no message and repaints nothing, though a repeated show can
    // still activate the window below.
    if (*before != show) {
        SendMessageW(handle, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        RECT area;
        GetWindowRect(handle, &area);
        MapWindowPoints(nullptr, GetParent(handle), reinterpret_cast<POINT*>(&area), 2);
        RepaintAfterChange(handle, &area);
    }
    if (show && topLevel && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE)
        SetActiveWindow(handle);
    return *before ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND handle)
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    return windows.isShown(handle) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND handle, BOOL enable)
{
    if (!enable && holdsFocus(handle)) {
        SendMessageW(handle, WM_CANCELMODE, 0, 0);
        SetFocus(nullptr);
    }
    std::optional<bool> disabledBefore = changeStyle(handle, WS_DISABLED, !enable);
    if (!disabledBefore) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The bit records disabled, so the state changed exactly when the old disabled value equals
    // the new enabled one: enabling a disabled window compares true with true and sends WM_ENABLE,
    // enabling an enabled one compares false with true and does not.
    if (*disabledBefore == static_cast<bool>(enable))
        SendMessageW(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return *disabledBefore ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND handle)
{
    // GetWindowLongW answers 0 for a dead handle, which would read as enabled, so IsWindow is
    // asked first.
    return IsWindow(handle) && !(GetWindowLongW(handle, GWL_STYLE) & WS_DISABLED) ? TRUE : FALSE;
}

HWND SetFocus(HWND handle)
{
    WindowTable& windows = table();
    HWND previous = nullptr;
    {
        std::lock_guard<std::mutex> guard(windows.lock);
        if (handle && !windows.find(handle)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // Null is also the answer when nothing had the focus; only a bad handle sets the last
        // error with it.
        previous = windows.focus;
        if (previous == handle)
            return previous;
    }
    // The focus goes into the window's top-level window, which becomes the active one.
    if (handle)
        SetActiveWindow(handle);
    if (previous)
        SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
    {
        std::lock_guard<std::mutex> guard(windows.lock);
        // A handler of WM_KILLFOCUS may have destroyed the window meant to gain the focus.
        if (handle && !windows.find(handle))
            return previous;
        // Stored under the same lock as the check above, so the table does not take up a handle
        // that died in between.
        windows.focus = handle;
    }
    if (handle)
        SendMessageW(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus()
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    return windows.focus;
}
