/*
 * Runs a frame window as a modal dialog and keeps its docked bars, pane and command states
 * current. doModal disables the owner, makes the window through createFrame and pumps messages
 * until endModal clears WF_CONTINUEMODAL; only then are the window destroyed and the owner
 * released. Layout requests made by docking are collected in m_bDelayedLayout and carried out in
 * the idle pass, which also tells the bars to update their buttons.
 */
#include "widgets/frames/CSECDialogFrame.h"

#include "platform/mfc/app/CWinApp.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/windows/CCmdUI.h"
#include "platform/mfc/windows/CDialog.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/user/Accelerators.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/Dialogs.h"
#include "platform/user/InputEvents.h"
#include "platform/user/Menus.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "widgets/frames/CSECTreeControlBar.h"

IMPLEMENT_DYNAMIC(CSECDialogFrame, CFrameWnd)

namespace {

constexpr LPCWSTR dialogFrameClass = u"LumoraDialogFrame";
constexpr UINT dialogFrameKeyFirst = 0x0100;
constexpr UINT dialogFrameKeyLast = 0x0109;
constexpr UINT dialogFrameMouseFirst = 0x0200;
constexpr UINT dialogFrameMouseLast = 0x020E;
// The edges in the order the layout takes their strips.
constexpr UINT dialogFrameLayoutOrder[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                                           AFX_IDW_DOCKBAR_RIGHT};

// Visits a window before its own children. The next sibling is looked up from the child after its
// handlers have run, so a handler must not destroy the window it is called for, or the walk ends
// there.
void sendToDescendants(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        SendMessageW(child, message, wParam, lParam);
        sendToDescendants(child, message, wParam, lParam);
    }
}

// Meant for key messages only, as wParam has other meanings elsewhere; the caller checks the
// message range first.
bool dialogFrameIsCtrlF4(const MSG& msg)
{
    return msg.wParam == static_cast<WPARAM>(VK_F4) && (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

// The four edge ids are consecutive, so the offset from the top one is the array index. Call it
// only with an id that isDockBarId accepts: a smaller one would wrap round to a huge index.
size_t dockBarIndex(UINT dockBarId)
{
    return dockBarId - AFX_IDW_DOCKBAR_TOP;
}

bool isDockBarId(UINT dockBarId)
{
    return dockBarId >= AFX_IDW_DOCKBAR_TOP && dockBarId <= AFX_IDW_DOCKBAR_BOTTOM;
}

} // namespace

CSECDialogFrame::CSECDialogFrame(CWnd* parent) : m_pParentWnd(parent)
{
    // The parent can still be null after this, when there is no application or it has no main
    // window; the code that uses it tests for that.
    if (!m_pParentWnd)
        if (CWinApp* application = AfxGetApp())
            m_pParentWnd = application->m_pMainWnd;
}

CSECDialogFrame::~CSECDialogFrame()
{
    if (m_hWnd)
        DestroyWindow();
}

void CSECDialogFrame::onCancel()
{
    endModal(IDCANCEL);
}

int CSECDialogFrame::doModal()
{
    // The base preModal has already disabled the owner, so the block below acts only when an
    // override returns an owner that is still enabled. Each side remembers what it disabled and
    // undoes just that, so an owner disabled beforehand stays disabled.
    HWND owner = preModal();
    bool ownerDisabled = false;
    if (owner && ::IsWindowEnabled(owner)) {
        ::EnableWindow(owner, FALSE);
        ownerDisabled = true;
    }
    // Set before the window is made so that endModal works during creation. If onCreateClient
    // calls endModal(5), the flag is cleared, the loop is never entered and 5 is returned.
    m_nFlags |= WF_CONTINUEMODAL;
    try {
        if (createFrame(FALSE) && (m_nFlags & WF_CONTINUEMODAL)) {
            m_nFlags |= WF_MODALLOOP;
            m_nModalResult = -1;
            m_shownOnIdle = false;
            // The loop also stops when the window is gone. In that case nobody cleared the flag,
            // and the run counts as cancelled.
            RunDialogMessageLoop(
                m_hWnd, [](MSG&) { return false; },
                [this] { return !(m_nFlags & WF_CONTINUEMODAL) || !::IsWindow(m_hWnd); });
            // Input that ran out before the frame was ended cancels it, as for a dialog.
            if (m_nFlags & WF_CONTINUEMODAL)
                m_nModalResult = IDCANCEL;
            if (m_hWnd)
                SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                             SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    } catch (const CException&) {
        // The exception ends here so that the clean-up below still runs and the owner is released.
        m_nModalResult = -1;
    }
    // With both flags off, a late endModal does nothing.
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    if (ownerDisabled)
        ::EnableWindow(owner, TRUE);
    if (owner && m_hWnd && (GetFocus() == m_hWnd || ::IsChild(m_hWnd, GetFocus())))
        ::SetFocus(owner);
    if (m_hWnd)
        DestroyWindow();
    postModal();
    return m_nModalResult;
}

BOOL CSECDialogFrame::createFrame(BOOL child)
{
    WNDCLASSEXW windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = dialogFrameClass;
    // The result is not checked, because for a second frame the class is already registered.
    RegisterClassExW(&windowClass);
    const RECT rect = CSECDialogFrameRect;
    HWND window = CreateWindowExW(0, dialogFrameClass, u"", child ? CSECDialogFrameChildStyle : CSECDialogFrameTopStyle,
                                  rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                  m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, nullptr, nullptr, nullptr);
    if (!window)
        return FALSE;
    if (!SubclassWindow(window)) {
        ::DestroyWindow(window);
        return FALSE;
    }
    for (UINT id : dialogFrameLayoutOrder) {
        std::unique_ptr<CSECDockBar>& dockBar = m_dockBars[dockBarIndex(id)];
        // Each run starts with new, empty dock bars; the ones left from an earlier run are deleted
        // here, so the bars must be docked again. They are made before the client so that
        // onCreateClient can already dock into them.
        dockBar.reset(createDockBar(id));
        if (!dockBar || !dockBar->create(this, id)) {
            DestroyWindow();
            return FALSE;
        }
    }
    if (!onCreateClient()) {
        DestroyWindow();
        return FALSE;
    }
    // The layout comes first, so the descendants have their places when WM_INITIALUPDATE reaches
    // them.
    recalcLayout();
    sendToDescendants(m_hWnd, WM_INITIALUPDATE, 0, 0);
    return TRUE;
}

HWND CSECDialogFrame::preModal()
{
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    // The parent may be a control deep inside a window; what has to be disabled is the top-level
    // window around it.
    HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
    m_hWndTop = nullptr;
    // Only a window that was enabled is remembered, so postModal does not enable one that
    // something else had disabled.
    if (owner && ::IsWindowEnabled(owner)) {
        m_hWndTop = owner;
        ::EnableWindow(owner, FALSE);
    }
    return owner;
}

void CSECDialogFrame::postModal()
{
    // The owner may have been destroyed during the run.
    if (m_hWndTop && ::IsWindow(m_hWndTop))
        ::EnableWindow(m_hWndTop, TRUE);
    m_hWndTop = nullptr;
}

void CSECDialogFrame::endModal(int result)
{
    // Either flag is enough: the first covers the time of creation, the second the time in the
    // loop. Until the loop has returned, a further call replaces the result.
    if (!(m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)))
        return;
    m_nModalResult = result;
    // The window is left alone here; the loop sees the cleared flag and doModal does the rest.
    m_nFlags &= ~WF_CONTINUEMODAL;
}

void CSECDialogFrame::dockControlBar(CWnd* bar, UINT dockBarId)
{
    if (CSECDockBar* dockBar = getDockBar(dockBarId)) {
        dockBar->dockControlBar(bar);
        // Several bars docked in a row thus cost one layout.
        m_bDelayedLayout = TRUE;
    }
}

CSECDockBar* CSECDialogFrame::getDockBar(UINT dockBarId) const
{
    return isDockBarId(dockBarId) ? m_dockBars[dockBarIndex(dockBarId)].get() : nullptr;
}

void CSECDialogFrame::recalcLayout()
{
    m_bDelayedLayout = FALSE;
    if (!m_hWnd)
        return;
    // Each dock bar cuts its strip off this rectangle. With a client area of 600 by 400, a top
    // strip of 30 and a left strip of 100, the left strip is 370 high and the pane gets 500 by
    // 370.
    RECT rest;
    GetClientRect(&rest);
    // A WM_SIZE can arrive while the frame is still being made, when some edges have no dock bar
    // yet.
    for (UINT id : dialogFrameLayoutOrder)
        if (CSECDockBar* dockBar = getDockBar(id); dockBar && dockBar->m_hWnd)
            dockBar->layout(rest);
    if (HWND pane = GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST)))
        ::MoveWindow(pane, rest.left, rest.top, rest.right - rest.left, rest.bottom - rest.top, TRUE);
}

BOOL CSECDialogFrame::onUpdateCmdUI(CCmdUI*)
{
    return FALSE;
}

void CSECDialogFrame::updateMenuCmdUI(HMENU menu)
{
    // An invalid menu gives -1, and the loop does not run.
    const int count = GetMenuItemCount(menu);
    for (int index = 0; index < count; ++index) {
        if (HMENU popup = GetSubMenu(menu, index)) {
            updateMenuCmdUI(popup);
            continue;
        }
        const UINT id = GetMenuItemID(menu, index);
        // Separators have the id 0, and -1 means that the item has no command.
        if (id == 0 || id == static_cast<UINT>(-1))
            continue;
        CCmdUI cmdUI;
        cmdUI.m_nID = id;
        cmdUI.m_pMenu = menu;
        cmdUI.m_nIndex = static_cast<UINT>(index);
        onUpdateCmdUI(&cmdUI);
    }
}

BOOL CSECDialogFrame::PreTranslateMessage(MSG* msg)
{
    if (CFrameWnd::PreTranslateMessage(msg))
        return TRUE;
    const bool key = msg->message >= dialogFrameKeyFirst && msg->message <= dialogFrameKeyLast;
    if (key) {
        // Consumed before the accelerators and the dialog navigation can see it.
        if (dialogFrameIsCtrlF4(*msg))
            return TRUE;
        if (m_hAccelTable && TranslateAcceleratorW(m_hWnd, m_hAccelTable, msg))
            return TRUE;
    }
    // Other messages, such as timers and painting, have no part in dialog navigation.
    if (!key && (msg->message < dialogFrameMouseFirst || msg->message > dialogFrameMouseLast))
        return FALSE;
    // A bar lets Enter through to the window inside it.
    for (HWND window = msg->hwnd; window && window != m_hWnd; window = ::GetParent(window)) {
        // Windows without a permanent object are passed over and the walk goes on to their
        // parents, up to the frame itself.
        CWnd* object = FromHandlePermanent(window);
        if (object && (object->IsKindOf(RUNTIME_CLASS(CSECTreeControlBar)) ||
                       object->IsKindOf(RUNTIME_CLASS(CSECDockBar))) && IsBarEnterKey(*msg))
            return FALSE;
    }
    // Handles Tab, the arrows and the default button; Escape becomes an IDCANCEL command, which
    // OnCmdMsg turns into onCancel.
    return IsDialogMessageW(m_hWnd, msg);
}

BOOL CSECDialogFrame::onCreateClient()
{
    return TRUE;
}

// The caller takes ownership of the bar. An override that returns null makes createFrame fail.
CSECDockBar* CSECDialogFrame::createDockBar(UINT)
{
    return new CSECDockBar(FALSE, 0);
}

LRESULT CSECDialogFrame::onKickIdle(WPARAM, LPARAM)
{
    sendToDescendants(m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    // Other visible frames of the program are updated too, since their own idle handling does not
    // run during this modal loop. They get the message themselves as well, because the walk covers
    // descendants only.
    for (HWND other = GetTopWindow(nullptr); other; other = GetWindow(other, GW_HWNDNEXT)) {
        CWnd* object = other == m_hWnd ? nullptr : FromHandlePermanent(other);
        if (!object || !object->IsKindOf(RUNTIME_CLASS(CFrameWnd)) || !::IsWindowVisible(other))
            continue;
        SendMessageW(other, WM_IDLEUPDATECMDUI, TRUE, 0);
        sendToDescendants(other, WM_IDLEUPDATECMDUI, TRUE, 0);
    }
    // Done last, so a bar docked by a handler during the updates is placed in the same pass.
    if (m_bDelayedLayout) {
        recalcLayout();
        UpdateWindow(m_hWnd);
    }
    return 0;
}

BOOL CSECDialogFrame::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_CLOSE:
        // The message stops here, because default handling would destroy the window under the
        // running loop.
        onCancel();
        *result = 0;
        return TRUE;
    case WM_KICKIDLE:
        // The run shows the frame when it first goes idle.
        if ((m_nFlags & WF_MODALLOOP) && !m_shownOnIdle) {
            m_shownOnIdle = true;
            ShowWindow(SW_SHOWNORMAL);
        }
        *result = onKickIdle(wParam, lParam);
        return TRUE;
    case WM_SIZE:
        recalcLayout();
        break;
    case CSECTreeControlBarMenuPopupMessage:
        if (auto* popup = reinterpret_cast<CMenu*>(wParam))
            updateMenuCmdUI(popup->m_hMenu);
        *result = 0;
        return TRUE;
    default:
        break;
    }
    return CFrameWnd::OnWndMsg(message, wParam, lParam, result);
}

BOOL CSECDialogFrame::OnCmdMsg(UINT id, int code)
{
    // The notification code is not looked at: a button, Escape and a menu item all cancel.
    if (id == IDCANCEL) {
        onCancel();
        return TRUE;
    }
    if (id == static_cast<UINT>(ID_HELP)) {
        SendMessage(WM_COMMANDHELP);
        return TRUE;
    }
    return CFrameWnd::OnCmdMsg(id, code);
}
