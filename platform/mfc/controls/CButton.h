#pragma once
// The framework's button: a window object over a window of the system's
// "Button" class, made by Create or attached to a dialog's item with
// SubclassDlgItem. An owner-drawn one (BS_OWNERDRAW) draws itself in
// DrawItem, which its parent's WM_DRAWITEM reaches through OnChildNotify.
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/OwnerDraw.h"

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    CButton() = default;

    // Makes the button as a child of `parent` (WS_CHILD is added) with the
    // id and attaches this object to it; FALSE when the parent is none, the
    // object already has a window or the window cannot be made.
    BOOL Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // BM_GETSTATE: the check, with BST_PUSHED while pushed and BST_FOCUS while focused.
    UINT GetState() const;
    // BM_SETSTATE: shows the button pushed (TRUE) or up.
    void SetState(BOOL pushed);
    UINT GetCheck() const;
    void SetCheck(int check);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);

    // Draws an owner-drawn button in the state the item gives; the base draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT item);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
