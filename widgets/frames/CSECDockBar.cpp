/*
 * Keeps a list of bars along one edge of a frame, places them and updates their buttons. The bars
 * are windows of the frame, laid over this strip rather than inside it, so strip and bars share
 * the frame's client coordinates. The frame calls layout for each edge in turn, passing on the
 * rectangle still free, and its idle message makes the strip ask the frame for the state of each
 * button.
 */
#include "widgets/frames/CSECDockBar.h"

#include "widgets/frames/CSECDialogFrame.h"

#include "platform/controls/ToolbarControl.h"
#include "platform/mfc/windows/CCmdUI.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/Dialogs.h"
#include "platform/user/InputEvents.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <algorithm>
#include <string_view>

IMPLEMENT_DYNAMIC(CSECDockBar, CWnd)

namespace {

constexpr LPCWSTR dockBarClass = u"LumoraDockBar";

bool dockBarAcross(UINT id)
{
    return id == AFX_IDW_DOCKBAR_TOP || id == AFX_IDW_DOCKBAR_BOTTOM;
}

// The bar's fixed thickness across the strip: its height on the top and
// bottom edges, its width on the others.
int dockBarThickness(const CWnd& bar, bool across)
{
    // The bar's current size is the only record of its thickness. Layout passes that size back
    // when it moves the bar, so repeated layouts give the same result.
    RECT rect;
    bar.GetWindowRect(&rect);
    return across ? rect.bottom - rect.top : rect.right - rect.left;
}

// A toolbar button's state: its buttons are no windows of their own.
class DockBarToolbarButtonUI : public CCmdUI {
public:
    explicit DockBarToolbarButtonUI(HWND toolbar) : m_toolbar(toolbar) {}
    void Enable(BOOL on) override
    {
        // Marked as handled even when the button already has the wanted state.
        m_bHandled = TRUE;
        // The state is compared first, so the idle pass sends no change, and causes no redraw,
        // when nothing is different.
        if ((::SendMessageW(m_toolbar, TB_ISBUTTONENABLED, m_nID, 0) != 0) != (on != FALSE))
            ::SendMessageW(m_toolbar, TB_ENABLEBUTTON, m_nID, on ? TRUE : FALSE);
    }
    void SetCheck(int check) override
    {
        m_bHandled = TRUE;
        // Any nonzero check counts as pressed, including the value for an undecided state.
        if ((::SendMessageW(m_toolbar, TB_ISBUTTONCHECKED, m_nID, 0) != 0) != (check != 0))
            ::SendMessageW(m_toolbar, TB_CHECKBUTTON, m_nID, check ? TRUE : FALSE);
    }

private:
    HWND m_toolbar;
};

bool dockBarIsToolbar(HWND bar)
{
    char16_t name[32] = {};
    return GetClassNameW(bar, name, 32) > 0 && std::u16string_view(name) == TOOLBARCLASSNAMEW;
}

} // namespace

bool IsBarEnterKey(const MSG& msg)
{
    // Both halves of the keystroke count, so neither the press nor the release is taken by the
    // navigation.
    return (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) && msg.wParam == VK_RETURN;
}

BOOL CSECDockBar::create(CWnd* frame, UINT dockBarId)
{
    WNDCLASSEXW windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = dockBarClass;
    RegisterClassExW(&windowClass);
    // Made with no size and not visible; layout gives it a place and shows it once it has bars.
    HWND window = CreateWindowExW(0, dockBarClass, u"", WS_CHILD, 0, 0, 0, 0, frame->m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(dockBarId)), nullptr, nullptr);
    if (!window)
        return FALSE;
    // The edge is remembered because layout chooses its direction by it.
    m_dockBarId = dockBarId;
    return SubclassWindow(window);
}

void CSECDockBar::dockControlBar(CWnd* bar)
{
    // A bar docked twice is listed once but still raised again. The list does not own the bars:
    // take a bar out with removeControlBar before its object is deleted.
    if (std::find(m_bars.begin(), m_bars.end(), bar) == m_bars.end())
        m_bars.push_back(bar);
    // Above the strip it is laid over, so that clicks reach it.
    SetWindowPos(bar->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CSECDockBar::removeControlBar(CWnd* bar)
{
    m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), bar), m_bars.end());
}

// Takes the strip from `remaining` and shrinks it for the next edge. Example: 600 by 400 is free
// at the top edge, with bars 28 and 26 high docked in that order. The strip covers 0 to 54 and
// `remaining` starts at 54; the first bar lies at 26 to 54, the second at 0 to 26.
void CSECDockBar::layout(RECT& remaining)
{
    const bool across = dockBarAcross(m_dockBarId);
    int thickness = 0;
    for (CWnd* bar : m_bars)
        if (bar->m_hWnd)
            thickness += dockBarThickness(*bar, across);
    const int length = across ? remaining.right - remaining.left : remaining.bottom - remaining.top;
    // The strip takes no more than is left, and nothing when the free space is negative.
    thickness = std::max(0, std::min(thickness, across ? remaining.bottom - remaining.top
                                                       : remaining.right - remaining.left));
    RECT strip = remaining;
    // One assignment moves the edge of `remaining` and gives the strip the same value, so the two
    // rectangles meet without gap or overlap.
    if (m_dockBarId == AFX_IDW_DOCKBAR_TOP)
        strip.bottom = remaining.top += thickness;
    else if (m_dockBarId == AFX_IDW_DOCKBAR_BOTTOM)
        strip.top = remaining.bottom -= thickness;
    else if (m_dockBarId == AFX_IDW_DOCKBAR_LEFT)
        strip.right = remaining.left += thickness;
    else
        strip.left = remaining.right -= thickness;
    MoveWindow(strip.left, strip.top, strip.right - strip.left, strip.bottom - strip.top);
    // An edge without bars disappears.
    ShowWindow(thickness > 0 ? SW_SHOWNORMAL : SW_HIDE);
    // The first bar docked lies next to the pane, the later ones outward.
    const bool outwardIsDown = m_dockBarId == AFX_IDW_DOCKBAR_BOTTOM || m_dockBarId == AFX_IDW_DOCKBAR_RIGHT;
    // Starts at the side of the strip that faces the pane.
    int at = outwardIsDown ? (across ? strip.top : strip.left) : (across ? strip.bottom : strip.right);
    for (CWnd* bar : m_bars) {
        // Bars without a window were left out of the sum above too, so the positions match the
        // strip's thickness.
        if (!bar->m_hWnd)
            continue;
        const int size = dockBarThickness(*bar, across);
        const int from = outwardIsDown ? at : at - size;
        if (across)
            bar->MoveWindow(strip.left, from, length, size);
        else
            bar->MoveWindow(from, strip.top, size, length);
        at = outwardIsDown ? at + size : at - size;
    }
}

BOOL CSECDockBar::PreTranslateMessage(MSG* msg)
{
    // FALSE lets the message go on to the focused window instead of being used up here.
    if (IsBarEnterKey(*msg))
        return FALSE;
    return CWnd::PreTranslateMessage(msg);
}

BOOL CSECDockBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The frame sends this to its descendants when idle.
    if (message == WM_IDLEUPDATECMDUI) {
        for (CWnd* bar : m_bars)
            if (bar->m_hWnd)
                updateButtons(bar->m_hWnd);
        *result = 0;
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

void CSECDockBar::updateButtons(HWND bar)
{
    CWnd* parent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    // Under any other kind of parent there is nobody to ask, and the buttons stay as they are.
    if (!parent || !parent->IsKindOf(RUNTIME_CLASS(CSECDialogFrame)))
        return;
    auto* frame = static_cast<CSECDialogFrame*>(parent);
    if (dockBarIsToolbar(bar)) {
        const int count = static_cast<int>(::SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
        for (int index = 0; index < count; ++index) {
            TBBUTTON button;
            // A button that cannot be read, a separator or a button without a positive command id
            // is skipped.
            if (!::SendMessageW(bar, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button))
                || (button.fsStyle & TBSTYLE_SEP) || button.idCommand <= 0)
                continue;
            DockBarToolbarButtonUI cmdUI(bar);
            cmdUI.m_nID = static_cast<UINT>(button.idCommand);
            // The result is not needed: a command the frame does not handle leaves its button
            // unchanged.
            frame->onUpdateCmdUI(&cmdUI);
        }
        return;
    }
    for (HWND button = GetWindow(bar, GW_CHILD); button; button = GetWindow(button, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(button);
        // The window itself tells whether it is a button, so edit fields, lists and labels on the
        // bar are passed over.
        if (id <= 0 || !(::SendMessageW(button, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON))
            continue;
        CCmdUI cmdUI;
        cmdUI.m_nID = static_cast<UINT>(id);
        // FromHandle also gives an object for a button that has no permanent one; it is temporary
        // and must not be kept.
        cmdUI.m_pOther = CWnd::FromHandle(button);
        frame->onUpdateCmdUI(&cmdUI);
    }
}
