/*
 * Replaces the list's own mouse and arrow-key selection so that a press can become either a click
 * or a drag. A press captures the mouse and selects at once or, on a selected item, puts the
 * selection off; a move far enough calls startDrag, and a release before that completes the click.
 * Keys go through handleKey, which for lists of several selections uses extendByKey with Shift and
 * moveAnchorByKey without it. Mouse and keys share m_anchor, the fixed end of a Shift-click's
 * range.
 */
#include "widgets/lists/CSDDListBox.h"

#include "platform/controls/ListMessages.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MouseCapture.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CSDDListBox, CSHSLBox)

namespace {

constexpr int ddListPageStep = 5;
constexpr int ddListDragDistance = 4;

POINT ddListPoint(LPARAM lParam)
{
    // Signed, since with the mouse captured the point can lie above or left of the list.
    return POINT{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                 static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))};
}

} // namespace

bool CSDDListBox::isMultipleSelection() const
{
    return (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

int CSDDListBox::pointToIndex(int y) const
{
    // With item 10 on top and rows 16 high, y = 40 gives 10 + 2 = 12. A height of 0 or an error
    // ends in -1 before the division.
    const int height = GetItemHeight(0);
    if (height <= 0)
        return -1;
    const int index = GetTopIndex() + y / height;
    return index < GetCount() ? index : -1;
}

void CSDDListBox::notifySelectionChange()
{
    // A list box sends no LBN_SELCHANGE for a selection set by message, so the parent is told
    // here.
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessageW(parent, WM_COMMAND, MAKELONG(static_cast<WORD>(GetDlgCtrlID()), LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(m_hWnd));
}

void CSDDListBox::selectItem(int index, UINT keyFlags, int, int)
{
    if (!isMultipleSelection()) {
        SetCurSel(index);
    } else if (keyFlags & MK_CONTROL) {
        // Control is tested before Shift, so with both held the item toggles; the anchor stays
        // where it was.
        SetSel(index, GetSel(index) > 0 ? FALSE : TRUE);
    } else if (keyFlags & MK_SHIFT) {
        // With the anchor at 6, a Shift-click on 2 selects 2 to 6 and one on 8 then selects 6 to
        // 8, as the anchor does not move.
        SetSel(-1, FALSE);
        SelItemRange(TRUE, std::min(m_anchor, index), std::max(m_anchor, index));
    } else {
        SetSel(-1, FALSE);
        SetSel(index, TRUE);
        m_anchor = index;
    }
    notifySelectionChange();
}

bool CSDDListBox::extendByKey(int key, int caret, int last)
{
    auto select = [this](int from, int to) { SelItemRange(TRUE, std::min(from, to), std::max(from, to)); };
    switch (key) {
    case VK_UP:
    case VK_LEFT:
    case VK_DOWN:
    case VK_RIGHT: {
        const bool up = key == VK_UP || key == VK_LEFT;
        bool changed = false;
        if (GetSel(caret) <= 0) {
            SetSel(caret, TRUE);
            changed = true;
        }
        if (caret == (up ? 0 : last))
            return changed;
        const int next = up ? caret - 1 : caret + 1;
        // Stepping onto a selected item shrinks the selection: with 3 to 5 selected and the caret
        // on 5, Up deselects 5 and moves to 4, while Down selects 6.
        if (GetSel(next) <= 0)
            SetSel(next, TRUE);
        else
            SetSel(caret, FALSE);
        m_anchor = next;
        SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(next));
        return true;
    }
    case VK_HOME:
        if (caret != 0) {
            SetSel(-1, FALSE);
            select(0, caret);
        }
        return true;
    case VK_END:
        if (caret != last) {
            SetSel(-1, FALSE);
            select(caret, last);
        }
        return true;
    case VK_PRIOR:
    case VK_NEXT: {
        const int to = key == VK_PRIOR ? std::max(0, caret - ddListPageStep) : std::min(last, caret + ddListPageStep);
        // Adds to the selection without clearing it: with the caret on 7 and the last item 9, Page
        // Down selects 7 to 9.
        select(caret, to);
        m_anchor = to;
        SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(to));
        return true;
    }
    default:
        return false;
    }
}

void CSDDListBox::moveAnchorByKey(int key, int caret, int last)
{
    if (key == VK_UP || key == VK_DOWN) {
        SetSel(-1, FALSE);
        if (caret == (key == VK_UP ? 0 : last))
            return;
        m_anchor = key == VK_UP ? caret - 1 : caret + 1;
    } else {
        // The page keys count from m_anchor, where Up and Down count from the caret; the last step
        // below puts the caret on the anchor.
        m_anchor = key == VK_HOME ? 0
            : key == VK_END       ? last
            : key == VK_PRIOR     ? std::max(0, m_anchor - ddListPageStep)
                                  : std::min(last, m_anchor + ddListPageStep);
        SetSel(-1, FALSE);
    }
    SetSel(m_anchor, TRUE);
    SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(m_anchor));
}

bool CSDDListBox::handleKey(int key)
{
    const bool paging = key == VK_UP || key == VK_DOWN || key == VK_HOME || key == VK_END || key == VK_PRIOR ||
        key == VK_NEXT;
    const bool sideways = key == VK_LEFT || key == VK_RIGHT;
    const int last = GetCount() - 1;
    // An empty list swallows the selection keys and leaves other keys to the default handling.
    if (last < 0)
        return paging || sideways;
    if (!isMultipleSelection()) {
        if (!paging)
            return false;
        const int current = GetCurSel();
        // Up and Down wrap round at the ends, while the page keys stop there. With nothing
        // selected (-1) Up goes to the last item, Down to the first, and Page Down to item 4 or
        // the last if there are fewer.
        int next = current;
        switch (key) {
        case VK_UP:
            next = current <= 0 ? last : current - 1;
            break;
        case VK_DOWN:
            next = current < 0 || current >= last ? 0 : current + 1;
            break;
        case VK_HOME:
            next = 0;
            break;
        case VK_END:
            next = last;
            break;
        case VK_PRIOR:
            next = std::max(0, current - ddListPageStep);
            break;
        default:
            next = std::min(last, current + ddListPageStep);
            break;
        }
        SetCurSel(next);
        notifySelectionChange();
        return true;
    }
    const int caret = static_cast<int>(SendMessage(LB_GETCARETINDEX));
    if (GetKeyState(VK_SHIFT) & 0x8000) {
        if (!paging && !sideways)
            return false;
        if (extendByKey(key, caret, last))
            notifySelectionChange();
        return true;
    }
    if (!paging)
        return false;
    moveAnchorByKey(key, caret, last);
    notifySelectionChange();
    return true;
}

BOOL CSDDListBox::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_LBUTTONDOWN: {
        const POINT point = ddListPoint(lParam);
        const int index = pointToIndex(point.y);
        *result = 0;
        if (index == -1)
            return TRUE;
        // Captured so that the moves and the release arrive even outside the list.
        SetCapture(m_hWnd);
        m_dragPending = TRUE;
        m_pressPoint = point;
        if (GetSel(index) > 0) {
            m_deferredSelection = TRUE;
        } else {
            m_deferredSelection = FALSE;
            selectItem(index, static_cast<UINT>(wParam), point.x, point.y);
        }
        return TRUE;
    }
    case WM_MOUSEMOVE:
        if (m_dragPending) {
            const POINT point = ddListPoint(lParam);
            // Either axis alone is enough: 4 to the side starts the drag, 3 across and 3 down does
            // not.
            if (std::abs(point.x - m_pressPoint.x) >= ddListDragDistance ||
                std::abs(point.y - m_pressPoint.y) >= ddListDragDistance) {
                ReleaseCapture();
                // Cleared before startDrag, so that later moves do not start another drag and the
                // release does not carry out the deferred click.
                m_dragPending = FALSE;
                startDrag();
            }
        }
        *result = 0;
        return TRUE;
    case WM_LBUTTONUP:
        if (m_dragPending) {
            const POINT point = ddListPoint(lParam);
            const int index = pointToIndex(point.y);
            if (m_deferredSelection && index != -1)
                selectItem(index, static_cast<UINT>(wParam), point.x, point.y);
            m_deferredSelection = FALSE;
            ReleaseCapture();
            m_dragPending = FALSE;
        }
        *result = 0;
        return TRUE;
    case WM_KEYDOWN:
        if (handleKey(static_cast<int>(wParam))) {
            *result = 0;
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CSHSLBox::OnWndMsg(message, wParam, lParam, result);
}
