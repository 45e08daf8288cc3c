#pragma once
// The framework's window object: a C++ object attached to a window of the
// layer, which subclasses the window so that its messages reach the
// object's virtual WindowProc. A control's notifications to its parent
// (WM_COMMAND) are first offered back to the control's own object
// (OnChildNotify), so that a control class can handle what it reports.
#include "platform/mfc/com/CCmdTarget.h"
#include "platform/mfc/core/CString.h"
#include "platform/user/Windows.h"

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object attached to the window; null when none is.
    static CWnd* FromHandlePermanent(HWND window);
    // Attaches the object to the window and subclasses it; FALSE when the
    // object or the window already has a partner, or the handle is no window.
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    // Gives the window its earlier procedure back and detaches the object.
    HWND UnsubclassWindow();

    CWnd* GetParent() const;
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    void SetWindowText(LPCWSTR text) { ::SetWindowTextW(m_hWnd, text); }
    CString GetWindowText() const;
    BOOL ShowWindow(int command);
    BOOL EnableWindow(BOOL enable);
    BOOL IsWindowEnabled() const;
    void SetFocus();
    void Invalidate(BOOL erase = TRUE);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    virtual BOOL DestroyWindow();

    // Every message of the window: OnWndMsg, and DefWindowProc for what it leaves.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The earlier procedure of the window, or the layer's default handling.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // Handles the message and sets `result`; FALSE leaves it to DefWindowProc.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // WM_COMMAND: offered to the control's object first, then OnCmdMsg.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // A notification this window sent its parent, offered back to it; TRUE when handled.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A command of a menu, button or control id; TRUE when handled.
    virtual BOOL OnCmdMsg(UINT id, int code);
    // After the last message of the window, when the object is detached: the place to delete it.
    virtual void PostNcDestroy() {}

private:
    static LRESULT subclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    WNDPROC m_previousProcedure = nullptr;
};
