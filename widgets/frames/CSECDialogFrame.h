#pragma once
// The frame of the formula workshop and the expression editors: a frame
// window with bars docked along its edges (CSECDockBar) and a pane of the
// subclass's own (AFX_IDW_PANE_FIRST), run modally like a dialog. Escape
// and the close box end the run with IDCANCEL; Ctrl+F4 does nothing; other
// keys go to the frame's accelerators and then to dialog navigation. While
// the run is idle the frame's bars and controls bring their command states
// up to date (WM_IDLEUPDATECMDUI), asking onUpdateCmdUI.
//
// The object outlives its window: doModal makes the window, runs it and
// destroys it, and the frame can be run again; whoever made the object
// deletes it.
#include "platform/mfc/windows/CFrameWnd.h"
#include "widgets/frames/CSECDockBar.h"

#include <array>
#include <memory>

class CCmdUI;

// Sent to every descendant of a frame while its run is idle, so that bars
// update their buttons; wParam TRUE.
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
// Sent to every descendant of a frame right after it was made.
constexpr UINT WM_INITIALUPDATE = 0x0364;
// The id of the frame's pane, the subclass's client window.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
// The window styles of a frame made as a child, and as a top-level window
// (caption, system menu, sizing border and maximise box).
constexpr DWORD CSECDialogFrameChildStyle = 0x50000000;
constexpr DWORD CSECDialogFrameTopStyle = 0x00CD0000;
// The frame's first rectangle.
constexpr RECT CSECDialogFrameRect{0, 0, 650, 500};
// The modal run's flags: the loop is to go on, and the loop is running.
constexpr UINT WF_MODALLOOP = 0x0008;
constexpr UINT WF_CONTINUEMODAL = 0x0010;

class CSECDialogFrame : public CFrameWnd {
    DECLARE_DYNAMIC(CSECDialogFrame)
public:
    // The owner is `parent`, or the main window of the application when none is given.
    explicit CSECDialogFrame(CWnd* parent = nullptr);
    ~CSECDialogFrame() override;

    // Ends the run with IDCANCEL.
    virtual void onCancel();
    // Makes the frame as a top-level window, runs it until endModal and
    // destroys it; the result endModal gave, IDCANCEL after onCancel or when
    // input runs out, -1 after a framework exception.
    virtual int doModal();
    // Makes the window (a child of the owner when `child`, else a top-level
    // window it owns), its dock bars and the subclass's client, and sends
    // WM_INITIALUPDATE to every descendant; FALSE when it cannot be made.
    virtual BOOL createFrame(BOOL child);
    // Makes ready for the run: the owner's top-level window is remembered
    // (m_hWndTop) and the owner to disable returned (null for none).
    virtual HWND preModal();
    // Undoes preModal: the top-level window is enabled again and forgotten.
    virtual void postModal();
    // Ends the run with `result` when one runs or is about to; otherwise nothing.
    virtual void endModal(int result);

    // The bar on the edge (AFX_IDW_DOCKBAR_TOP ...), a window of this frame,
    // docked as a fixed pane; the layout follows at the next idle time.
    void dockControlBar(CWnd* bar, UINT dockBarId = AFX_IDW_DOCKBAR_TOP);
    // The dock bar of an edge; null before the window is made or for another id.
    CSECDockBar* getDockBar(UINT dockBarId) const;
    // Lays the dock bars and their bars out along the edges and the pane in the rest.
    void recalcLayout();

    // The state of a command's button or menu item: TRUE when a handler of
    // the frame set it. The base has none; subclasses answer their commands.
    virtual BOOL onUpdateCmdUI(CCmdUI* cmdUI);
    // Updates every item of the menu (and of its pop-ups) through onUpdateCmdUI.
    void updateMenuCmdUI(HMENU menu);

    BOOL PreTranslateMessage(MSG* msg) override;

    CWnd* m_pParentWnd;
    HWND m_hWndTop = nullptr;
    int m_nModalResult = -1;
    UINT m_nFlags = 0;

protected:
    // Makes the client of the frame; the base makes none and succeeds.
    virtual BOOL onCreateClient();
    // The frame's dock bar factory.
    virtual CSECDockBar* createDockBar(UINT dockBarId);
    // The idle pass of the run (WM_KICKIDLE); 0: no more idle calls wanted.
    virtual LRESULT onKickIdle(WPARAM wParam, LPARAM idleCount);
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCmdMsg(UINT id, int code) override;

    // A layout is to be made at the next idle time.
    BOOL m_bDelayedLayout = FALSE;

private:

    std::array<std::unique_ptr<CSECDockBar>, 4> m_dockBars;
    // The loop has shown the window at its first idle time.
    bool m_shownOnIdle = false;
};
