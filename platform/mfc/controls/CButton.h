#pragma once
// The framework's button: a window object over a window of the system's
// "Button" class. An owner-drawn one (BS_OWNERDRAW) draws itself: the
// WM_DRAWITEM its window sends the parent comes back to the object's
// DrawItem.
#include "platform/mfc/windows/CWnd.h"

struct DRAWITEMSTRUCT;

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    CButton() = default;

    // BM_SETSTATE: shown pushed in, or not.
    void SetState(BOOL pushed);
    // BM_GETSTATE: BST_PUSHED, BST_FOCUS and the check.
    UINT GetState() const;
    // The button's type and styles with BM_SETSTYLE.
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
    UINT GetButtonStyle() const;

    // Draws an owner-drawn button; the base draws nothing.
    virtual void DrawItem(DRAWITEMSTRUCT* item);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
