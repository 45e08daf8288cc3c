/*
 * Follows a drag across a wizard page from the messages the page passes to handle. CSTN_BEGINDRAG
 * sets either m_field or m_row and captures the mouse, moves update the cursor and the highlighted
 * row, and a release passes the drop to the page's actions. A drag is under way while m_field or
 * m_row.row is not negative, and end puts both back to -1.
 */
#include "designer/experts/WizardDragDrop.h"

#include "designer/experts/VWizardPage.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/Cursors.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "widgets/trees/CSTreeNotifications.h"

#include <algorithm>

namespace {

// Null when the control is missing, has no CWnd attached or is no CSTreeCtrl, so callers test the
// result.
CSTreeCtrl* wizardDragTree(HWND page, int id)
{
    return dynamic_cast<CSTreeCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(page, id)));
}

POINT wizardDragScreenPoint(HWND page, LPARAM lParam)
{
    // With the mouse captured, the cursor can be left of or above the page, so each half is read
    // as signed: 0xFFFB is -5, not 65531.
    POINT point{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
        static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
    ::ClientToScreen(page, &point);
    return point;
}

} // namespace

WizardDropPlace WizardDropPlaceAt(HWND page, POINT screen, const std::vector<int>& targets)
{
    // Where targets overlap, the first in the list wins.
    for (int id : targets) {
        HWND target = ::GetDlgItem(page, id);
        RECT window{};
        if (!target || !::GetWindowRect(target, &window) || !PtInRect(&window, screen))
            continue;
        WizardDropPlace place{id, -1};
        POINT point = screen;
        ::ScreenToClient(target, &point);
        const CSTreeCtrl* tree = wizardDragTree(page, id);
        // Item data is the row's place plus one: 3 gives row 2, and 0 gives -1, the same as no
        // row.
        if (HTREEITEM item = tree ? tree->HitTest(point) : nullptr)
            place.row = static_cast<int32_t>(tree->getItemData(item)) - 1;
        return place;
    }
    return WizardDropPlace{};
}

bool WizardFieldDrag::handle(VWizardPage& page, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const int from = static_cast<int>(wParam);
    // Tested before the field tree, so an id that is in both drags as a row.
    if (message == CSTN_BEGINDRAG && std::find(m_rowTrees.begin(), m_rowTrees.end(), from) != m_rowTrees.end()) {
        result = 0;
        return beginRowDrag(page, from, reinterpret_cast<HTREEITEM>(lParam));
    }
    if (message == CSTN_BEGINDRAG && from == m_treeId) {
        auto* item = reinterpret_cast<HTREEITEM>(lParam);
        const int32_t field = item ? m_fieldOf(item) : -1;
        result = 0;
        // A branch, or no node, is answered as handled, but no drag starts and the mouse is not
        // captured.
        if (field < 0)
            return true;
        // A press on one of several selected fields drags them all.
        if (!m_tree.IsItemSelected(item))
            m_tree.SelectItem(item);
        m_field = field;
        page.beginDrag();
        ::SetCapture(page.m_hWnd);
        return true;
    }
    if (m_field < 0 && m_row.row < 0)
        return false;
    if (message == WM_MOUSEMOVE) {
        const POINT point = wizardDragScreenPoint(page.m_hWnd, lParam);
        if (m_row.row >= 0) {
            m_row.current = point;
            if (HCURSOR shape = m_cursors.cursorFor(m_actions.rowDragOver(m_row)))
                (void)SetCursor(shape);
        }
        showDropTarget(page, point);
        result = 0;
        return true;
    }
    if (message == WM_LBUTTONUP) {
        const POINT point = wizardDragScreenPoint(page.m_hWnd, lParam);
        const bool field = m_field >= 0;
        // Copied because end resets m_row. The drag is closed before the action runs, so the
        // action finds the capture released and the highlight gone.
        WizardRowDrag row = m_row;
        row.current = point;
        result = 0;
        end(page);
        if (field)
            m_actions.dropFields(point);
        else
            m_actions.dropRow(row);
        return true;
    }
    // The drag ends without a drop, and false lets the page still deal with the message itself.
    if (message == WM_RBUTTONDOWN || message == WM_CANCELMODE)
        end(page);
    return false;
}

bool WizardFieldDrag::beginRowDrag(VWizardPage& page, int treeId, HTREEITEM item)
{
    const CSTreeCtrl* tree = wizardDragTree(page.m_hWnd, treeId);
    const int32_t row = tree && item ? static_cast<int32_t>(tree->getItemData(item)) - 1 : -1;
    if (row < 0)
        return true;
    m_row = WizardRowDrag{treeId, row, POINT{}};
    page.beginDrag();
    ::SetCapture(page.m_hWnd);
    return true;
}

void WizardFieldDrag::showDropTarget(VWizardPage& page, POINT screen)
{
    const int over = WizardDropPlaceAt(page.m_hWnd, screen, m_rowTrees).controlId;
    // Only the tree just left is cleared; moving within one tree simply moves its mark.
    if (m_highlighted && m_highlighted != over)
        if (CSTreeCtrl* left = wizardDragTree(page.m_hWnd, m_highlighted))
            left->SelectDropTarget(nullptr);
    m_highlighted = over;
    if (CSTreeCtrl* tree = over ? wizardDragTree(page.m_hWnd, over) : nullptr) {
        POINT point = screen;
        ::ScreenToClient(tree->m_hWnd, &point);
        tree->SelectDropTarget(tree->HitTest(point));
    }
}

void WizardFieldDrag::end(VWizardPage& page)
{
    m_field = -1;
    m_row = WizardRowDrag{};
    if (CSTreeCtrl* tree = m_highlighted ? wizardDragTree(page.m_hWnd, m_highlighted) : nullptr)
        tree->SelectDropTarget(nullptr);
    m_highlighted = 0;
    page.endDrag();
    // Another window may hold the capture by now, and releasing it would end that window's
    // tracking.
    if (::GetCapture() == page.m_hWnd)
        ::ReleaseCapture();
}
