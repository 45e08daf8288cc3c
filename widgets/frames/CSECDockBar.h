#pragma once
// One edge of an editor frame where bars dock: a strip of the frame's
// client area, as thick as the bars docked on it, which the frame lays out
// before its pane. Docked bars are fixed panes: a bar along the top or the
// bottom keeps its height and spans the strip, a bar at the left or the
// right keeps its width and runs its length; several stack outward from the
// pane. The bars are windows of the frame laid over the strip.
#include "platform/mfc/windows/CWnd.h"

#include <vector>

// The dock bars' ids, which also name their edges.
constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;

// Enter pressed or let go (WM_KEYDOWN, WM_KEYUP of VK_RETURN): the key a
// bar does not pre-translate, so that it reaches the focused window inside
// the bar (a tree's label edit) rather than pressing the frame's default.
bool IsBarEnterKey(const MSG& msg);

class CSECDockBar : public CWnd {
    DECLARE_DYNAMIC(CSECDockBar)
public:
    // The two arguments of the docking kit's dock bar (floating, reserved);
    // an editor frame's bars never float, so both are 0 and unused.
    explicit CSECDockBar(BOOL = FALSE, UINT = 0) {}

    // Makes the strip, a hidden-until-laid-out child of the frame with the
    // edge's id; FALSE when the window cannot be made.
    BOOL create(CWnd* frame, UINT dockBarId);
    // Takes the bar (a window of the same frame) on this edge, outermost so far.
    void dockControlBar(CWnd* bar);
    // Forgets the bar (it was destroyed or moved); nothing for a bar not docked here.
    void removeControlBar(CWnd* bar);
    const std::vector<CWnd*>& dockedBars() const { return m_bars; }
    // Takes the strip off `remaining` (frame client coordinates) on its
    // edge, places itself and its bars there, and leaves the rest.
    void layout(RECT& remaining);

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    // At idle time (WM_IDLEUPDATECMDUI) the buttons of the docked bars that
    // stand for commands (a toolbar's) take the states the frame's handlers give.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void updateButtons(HWND bar);

    UINT m_dockBarId = 0;
    std::vector<CWnd*> m_bars;
};
