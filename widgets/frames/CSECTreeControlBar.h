#pragma once
// A docking pane of an editor frame that shows one child window (a tree of
// the workshop) over its whole inside and tells its owner about its menus:
// the owner fills the bar's context menu (0x535) and brings the items of a
// pop-up opening from the bar up to date (0x536). The child is made with
// the bar as its parent (after createBar), its notifications going to the
// owner; Enter typed in it reaches it rather than the frame's dialog keys.
#include "platform/mfc/windows/CWnd.h"

class CMenu;

// To the owner when the bar's context menu is being made: WPARAM the bar's
// id, LPARAM the pop-up (CMenu*) to add items to.
constexpr UINT CSECTreeControlBarContextMenuMessage = 0x535;
// To the owner when a pop-up opens from the bar: WPARAM the pop-up
// (CMenu*), LPARAM its index; the owner updates every item's state.
constexpr UINT CSECTreeControlBarMenuPopupMessage = 0x536;
// The bar's window style: WS_CHILD, WS_VISIBLE and the bar bits for the
// top edge, a bottom border, tool tips and a dynamic size.
constexpr DWORD CSECTreeControlBarStyle = 0x50002814;
// The docking kit's extended bar style for the pane (kept on the bar).
constexpr DWORD CSECTreeControlBarExStyle = 0x0F19;
// The size of the pane as first made, in pixels; it keeps its width docked at a side.
constexpr SIZE CSECTreeControlBarSize{220, 300};

class CSECTreeControlBar : public CWnd {
    DECLARE_DYNAMIC(CSECTreeControlBar)
public:
    // Keeps the three; a given owner becomes the bar's owner window.
    CSECTreeControlBar(CWnd* owner, UINT barId, CWnd* child);

    virtual CWnd* getChildWnd() { return m_pChild; }
    // Makes the bar, a child of the owner titled `title`, with the bar's
    // styles and id; TRUE when it was made.
    virtual BOOL createBar(LPCWSTR title);
    // Places the child over the bar's inside (after the child was made).
    void recalcLayout();

    // Enter pressed or let go is left alone, so that it reaches the child.
    BOOL PreTranslateMessage(MSG* msg) override;

    CWnd* m_pOwner;
    UINT m_nBarId;
    CWnd* m_pChild;
    // The docking kit's extended bar style given at creation.
    DWORD m_dwBarExStyle = 0;

protected:
    // Right after the window is made: the owner hears the child's
    // notifications; the child is placed when it is there already.
    virtual void onCreate();
    // The context menu at the screen point: filled by the owner, shown
    // when it has items, its commands going to the owner.
    virtual void onContextMenu(POINT point);
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
