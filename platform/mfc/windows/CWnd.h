#pragma once
// The framework's window object: a C++ object attached to a window of the
// layer, which subclasses the window so that its messages reach the
// object's virtual WindowProc. A control's notifications to its parent
// (WM_COMMAND) and its owner-drawing requests (WM_DRAWITEM, WM_MEASUREITEM)
// are first offered back to the control's own object (OnChildNotify), so
// that a control class can handle what it reports and draw itself.
#include "platform/mfc/com/CCmdTarget.h"
#include "platform/mfc/core/CString.h"
#include "platform/user/Messages.h"
#include "platform/user/Windows.h"

// The colour types OnCtlColor is given: WM_CTLCOLORMSGBOX ... WM_CTLCOLORSTATIC less WM_CTLCOLORMSGBOX.
constexpr UINT CTLCOLOR_MSGBOX = 0;
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;

class CDC;
class CFont;
class CFrameWnd;

struct WINDOWPLACEMENT;
struct TOOLINFOW;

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
    // The attached object, or a temporary one (kept until DeleteTempMap or
    // until its window is gone, never subclassing the window) for a window
    // without; null for a null handle. Use it while handling one message.
    static CWnd* FromHandle(HWND window);
    static void DeleteTempMap();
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

    // The window told about what this one does (notifications, closing): the
    // one given to SetOwner, else the parent.
    void SetOwner(CWnd* owner) { m_hWndOwner = owner ? owner->m_hWnd : nullptr; }
    CWnd* GetOwner() const;
    // The nearest frame among the parents; the outermost frame of that chain
    // (this window itself when it is a frame without a frame above it).
    CFrameWnd* GetParentFrame() const;
    CFrameWnd* GetTopLevelFrame() const;

    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)); }
    // Takes `remove` out of the (extended) style and adds `add`; FALSE when nothing changed.
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    void GetWindowRect(RECT* rect) const;
    void GetClientRect(RECT* rect) const;
    void ScreenToClient(RECT* rect) const;
    void ClientToScreen(RECT* rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT* rect, BOOL repaint = TRUE);
    BOOL IsWindowVisible() const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // WM_SETFONT and WM_GETFONT; the window does not own the font.
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;

    // A message of this window or one of its children before a modal loop of
    // the layer handles it; TRUE takes it. The base takes none.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Offers the message to the objects of its window and that window's
    // parents, innermost first, until one takes it.
    static BOOL WalkPreTranslateTree(MSG& msg);
    // The tool under the point (client coordinates) for a tool tip this
    // window drives, filled into `info`; its id, or -1 for none (the base).
    virtual INT_PTR OnToolHitTest(POINT point, TOOLINFOW* info);

    // Every message of the window: OnWndMsg, and DefWindowProc for what it leaves.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The earlier procedure of the window, or the layer's default handling.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Placement and dialog units (CWndPlacement.cpp): the layer's calls on this window.
    BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);
    void MapDialogRect(RECT* rect) const;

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
    // WM_CTLCOLOR*: the brush the control's background is filled with; the
    // base answers what the default handling answers.
    virtual HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT colourType);
    // The default handling of the message being handled now.
    LRESULT Default();

    HWND m_hWndOwner = nullptr;

private:
    static LRESULT subclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Has the thread's modal loops offer their messages to WalkPreTranslateTree.
    static void installPreTranslateFilter();
    // WM_DRAWITEM and WM_MEASUREITEM of a control, offered to its object (OnChildNotify).
    BOOL reflectOwnerDraw(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    WNDPROC m_previousProcedure = nullptr;
    // A temporary object of FromHandle: never subclassed, never detaching.
    bool m_temporary = false;
    // The message being handled, for Default.
    UINT m_currentMessage = 0;
    WPARAM m_currentWParam = 0;
    LPARAM m_currentLParam = 0;
};
