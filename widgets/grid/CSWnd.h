#pragma once
// The library's plain window: a thin handle over a window of the windows
// table, for designer windows that need no control behaviour. It has a
// run-time class of its own and handles no message itself: messages reach
// the window's class procedure. A window it created goes with it.
#include "platform/mfc/core/CObject.h"
#include "platform/user/Windows.h"

class CSWnd : public CObject {
    DECLARE_DYNAMIC(CSWnd)
public:
    CSWnd() = default;
    ~CSWnd() override;
    CSWnd(const CSWnd&) = delete;
    CSWnd& operator=(const CSWnd&) = delete;

    // A window of the registered class `className`; FALSE, the handle
    // left null, when it cannot be made or the object holds one already.
    BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, HWND parent,
        UINT id);
    // Destroys the window it holds; FALSE without one.
    BOOL DestroyWindow();
    // Holds `window` without making it its own; FALSE when it holds one already.
    BOOL Attach(HWND window);
    // Lets go of the window without destroying it.
    HWND Detach();
    HWND GetSafeHwnd() const { return m_hWnd; }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    HWND m_hWnd = nullptr;

private:
    bool m_owned = false;
};
