#pragma once
// The plain multi-line edit under the editors' fallback: the standard edit
// control with the editors' accelerator table (4096: the clipboard keys,
// select-all, undo and Delete), their clipboard and undo commands, and the
// editor's context menu cut down to Cut, Copy and Paste. It colours nothing
// and knows no find or replace; redo is not offered.
#include "platform/mfc/controls/CEdit.h"
#include "platform/user/Accelerators.h"

class CCmdUI;

// The commands the edit answers, from its accelerators, its context menu or
// its frame.
constexpr UINT ID_EDIT_CLEAR = 57632;
constexpr UINT ID_EDIT_COPY = 57634;
constexpr UINT ID_EDIT_CUT = 57635;
constexpr UINT ID_EDIT_PASTE = 57637;
constexpr UINT ID_EDIT_SELECT_ALL = 57642;
constexpr UINT ID_EDIT_UNDO = 57643;
constexpr UINT ID_EDIT_REDO = 57644;
// The resources the edit loads: its accelerator table and the editor's context menu.
constexpr UINT CSMFCEditCtrlAccelerators = 4096;
constexpr UINT CSMFCEditCtrlContextMenu = 4096;
// Sent to the parent before the context menu shows: WPARAM the edit
// (CSMFCEditCtrl*), LPARAM the pop-up (CMenu*), which the parent may change.
constexpr UINT CSMFCEditCtrlContextMenuMessage = 0x38FF;

class CSMFCEditCtrl : public CEdit {
    DECLARE_DYNAMIC(CSMFCEditCtrl)
public:
    CSMFCEditCtrl() = default;
    ~CSMFCEditCtrl() override;

    // Makes the edit window (class "Edit") with the style, rectangle, parent
    // and id, then runs OnCreate; FALSE, with no window left, when either fails.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // A key its accelerator table turns into a command is taken.
    BOOL PreTranslateMessage(MSG* msg) override;
    // The edit commands above; FALSE for any other (ID_EDIT_REDO among them).
    BOOL OnCmdMsg(UINT id, int code) override;
    // Cut and Copy with a selection, Paste with text on the clipboard;
    // FALSE for a command the edit has no update for.
    BOOL OnUpdateCmdUI(CCmdUI* cmdUI);

    HACCEL m_hAccel = nullptr;

protected:
    // After the window is made: loads the accelerator table (-1 when it
    // cannot) and sets the default GUI font; 0.
    virtual int OnCreate();
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Shows the cut-down context menu at the screen point, commands going to the parent.
    void OnContextMenu(POINT point);

private:
    BOOL hasSelection() const;
};
