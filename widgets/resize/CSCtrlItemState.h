#pragma once
// One control registered with a resizable window's layout: which control it
// is, where it sits for no size change (its base rectangle, in the owner's
// client coordinates), where it was last put, and the four anchor factors
// that say what share of the owner's growth it takes as a move and as a
// growth of its own.
#include "platform/mfc/core/CObject.h"
#include "platform/user/Windows.h"

class CWnd;

class CSCtrlItemState : public CObject {
    DECLARE_DYNAMIC(CSCtrlItemState)
public:
    CSCtrlItemState() = default;
    CSCtrlItemState(const CSCtrlItemState&) = delete;
    CSCtrlItemState& operator=(const CSCtrlItemState&) = delete;

    // The control for `owner`: the window when one was registered, else the
    // owner's child with the control id; null when that has gone.
    HWND controlOf(HWND owner) const;
    // The rectangle for the owner's size change (dx, dy) from its initial
    // size: the base rectangle with left + trunc(move x * dx), right +
    // trunc(width * dx + move x * dx), and likewise downwards, each product in
    // double truncated towards zero.
    RECT anchoredRect(int dx, int dy) const;

    // The control, for controls registered by window; null otherwise.
    CWnd* m_window = nullptr;
    // The control id, for controls registered by id; 0 otherwise.
    UINT m_controlId = 0;
    RECT m_baseRect;
    RECT m_currentRect;
    double m_widthFactor = 0.0;
    double m_heightFactor = 0.0;
    double m_moveXFactor = 0.0;
    double m_moveYFactor = 0.0;
    // The control's rectangle is left out when the owner erases its background.
    int16_t m_excludeFromErase = FALSE;
};
