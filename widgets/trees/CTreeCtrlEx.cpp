#include "widgets/trees/CTreeCtrlEx.h"

#include "platform/user/InputEvents.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowState.h"
#include "widgets/trees/CSTreeNotifications.h"

#include <vector>

IMPLEMENT_DYNAMIC(CTreeCtrlEx, CTreeCtrl)

namespace {

POINT treeCtrlExPointOf(LPARAM lParam)
{
    return POINT{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                 static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))};
}

LPARAM treeCtrlExPacked(POINT point)
{
    return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

bool treeCtrlExKeyHeld(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

} // namespace

BOOL CTreeCtrlEx::DeleteAllItems()
{
    return CTreeCtrl::DeleteAllItems();
}

BOOL CTreeCtrlEx::DeleteItem(HTREEITEM item)
{
    return CTreeCtrl::DeleteItem(item);
}

BOOL CTreeCtrlEx::IsItemSelected(HTREEITEM item) const
{
    return item && (GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) ? TRUE : FALSE;
}

void CTreeCtrlEx::SetItemSelected(HTREEITEM item)
{
    if (item)
        SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
}

void CTreeCtrlEx::SetItemUnselected(HTREEITEM item)
{
    if (item)
        SetItemState(item, 0, TVIS_SELECTED);
}

UINT CTreeCtrlEx::GetSelectedCount() const
{
    UINT count = 0;
    for (HTREEITEM item = GetFirstSelectedItem(); item; item = GetNextSelectedItem(item))
        ++count;
    return count;
}

HTREEITEM CTreeCtrlEx::GetFirstSelectedItem() const
{
    for (HTREEITEM item = firstVisible(); item; item = GetNextVisibleItem(item))
        if (IsItemSelected(item))
            return item;
    return nullptr;
}

HTREEITEM CTreeCtrlEx::GetNextSelectedItem(HTREEITEM item) const
{
    for (HTREEITEM next = item ? GetNextVisibleItem(item) : nullptr; next; next = GetNextVisibleItem(next))
        if (IsItemSelected(next))
            return next;
    return nullptr;
}

HTREEITEM CTreeCtrlEx::GetPrevSelectedItem(HTREEITEM item) const
{
    for (HTREEITEM previous = item ? GetPrevVisibleItem(item) : nullptr; previous;
         previous = GetPrevVisibleItem(previous))
        if (IsItemSelected(previous))
            return previous;
    return nullptr;
}

HTREEITEM CTreeCtrlEx::GetLastSelectedItem() const
{
    HTREEITEM last = nullptr;
    for (HTREEITEM item = GetFirstSelectedItem(); item; item = GetNextSelectedItem(item))
        last = item;
    return last;
}

void CTreeCtrlEx::ClearSelection()
{
    const HTREEITEM focus = GetSelectedItem();
    for (HTREEITEM item = firstVisible(); item; item = GetNextVisibleItem(item))
        if (item != focus && IsItemSelected(item))
            SetItemUnselected(item);
}

BOOL CTreeCtrlEx::SelectItems(HTREEITEM from, HTREEITEM to)
{
    HTREEITEM start = nullptr;
    HTREEITEM end = nullptr;
    for (HTREEITEM item = firstVisible(); item; item = GetNextVisibleItem(item))
        if (item == from || item == to) {
            start = item;
            end = item == from ? to : from;
            break;
        }
    if (!start)
        return FALSE;
    ClearSelection();
    SelectItem(to);
    for (HTREEITEM item = start; item; item = GetNextVisibleItem(item)) {
        SetItemSelected(item);
        if (item == end)
            break;
    }
    return TRUE;
}

void CTreeCtrlEx::postSelectionChanged(HTREEITEM item)
{
    if (CWnd* owner = GetOwner())
        owner->PostMessage(CSTN_SELCHANGED, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(item));
}

void CTreeCtrlEx::defaultMouse(UINT message, UINT flags, POINT point)
{
    DefWindowProc(message, flags, treeCtrlExPacked(point));
}

void CTreeCtrlEx::OnLButtonDown(UINT flags, POINT point)
{
    UINT hitFlags = 0;
    const HTREEITEM item = m_bMultiSelect && !GetEditControl() ? HitTest(point, &hitFlags) : nullptr;
    if (m_bMultiSelect)
        m_bCancelLabelEdit = FALSE;
    if (!item || !(hitFlags & TVHT_ONITEM)) {
        defaultMouse(WM_LBUTTONDOWN, flags, point);
        return;
    }
    m_bDragStarted = FALSE;
    const HTREEITEM focus = GetSelectedItem();
    if (flags & (MK_SHIFT | MK_CONTROL)) {
        m_bCancelLabelEdit = TRUE;
        if (flags & MK_SHIFT) {
            if (!m_hAnchorItem)
                m_hAnchorItem = focus;
            SelectItems(m_hAnchorItem, item);
            UpdateWindow(m_hWnd);
            defaultMouse(WM_LBUTTONDOWN, flags, point);
        } else {
            const BOOL clickedWasSelected = IsItemSelected(item);
            const BOOL focusWasSelected = IsItemSelected(focus);
            if (item == focus && clickedWasSelected) {
                SetItemUnselected(item);
                postSelectionChanged(item);
                return;
            }
            if (item == focus)
                SelectItem(nullptr);
            else
                SetItemSelected(item);
            defaultMouse(WM_LBUTTONDOWN, flags, point);
            if (focusWasSelected && focus != item)
                SetItemSelected(focus);
            if (clickedWasSelected)
                SetItemUnselected(item);
            m_hAnchorItem = item;
        }
        postSelectionChanged(item);
        return;
    }
    const BOOL wasSelected = IsItemSelected(item);
    if (!wasSelected) {
        ClearSelection();
        if (item != focus)
            SelectItem(nullptr);
        SetItemSelected(item);
    } else if (item != focus) {
        SelectItem(nullptr);
        SetItemSelected(focus);
    }
    UpdateWindow(m_hWnd);
    defaultMouse(WM_LBUTTONDOWN, flags, point);
    // A press on one of several selected items keeps them all for a drag; a plain click leaves the one.
    if (m_bDragStarted)
        SelectItem(item);
    else if (wasSelected && item != focus)
        ClearSelection();
    m_hAnchorItem = item;
}

void CTreeCtrlEx::onRButtonDown(UINT flags, POINT point)
{
    m_bCancelLabelEdit = FALSE;
    UINT hitFlags = 0;
    const HTREEITEM item = HitTest(point, &hitFlags);
    if (item && (hitFlags & TVHT_ONITEM) && GetSelectedCount() < 2) {
        ClearSelection();
        SelectItem(item);
        SetItemSelected(item);
    }
    defaultMouse(WM_RBUTTONDOWN, flags, point);
}

void CTreeCtrlEx::shiftArrow(WPARAM key)
{
    const HTREEITEM focus = GetSelectedItem();
    const HTREEITEM target = key == VK_UP ? GetPrevVisibleItem(focus) : GetNextVisibleItem(focus);
    if (target) {
        if (!m_hAnchorItem || m_hAnchorItem == focus) {
            m_hAnchorItem = focus;
            SelectItems(focus, target);
        } else if (!IsItemSelected(target)) {
            SetItemSelected(target);
            SelectItem(target);
            SetItemSelected(focus);
        } else {
            // Back towards the anchor: the range shrinks.
            SetItemUnselected(focus);
            SelectItem(target);
        }
    }
    // The default handling, which would have told the parent of the key, was skipped.
    if (CWnd* parent = GetParent()) {
        NMTVKEYDOWN notice;
        notice.hdr.hwndFrom = m_hWnd;
        notice.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
        notice.hdr.code = TVN_KEYDOWN;
        notice.wVKey = static_cast<WORD>(key);
        parent->SendMessage(WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
    }
}

BOOL CTreeCtrlEx::onKeyDown(WPARAM key)
{
    if (key != VK_UP && key != VK_DOWN && key != VK_LEFT && key != VK_RIGHT)
        return FALSE;
    const bool shift = treeCtrlExKeyHeld(VK_SHIFT);
    if (key == VK_UP || key == VK_DOWN) {
        if (treeCtrlExKeyHeld(VK_CONTROL))
            return FALSE;
        if (shift) {
            shiftArrow(key);
            return TRUE;
        }
        const HTREEITEM focus = GetSelectedItem();
        const HTREEITEM target = key == VK_UP ? GetPrevVisibleItem(focus) : GetNextVisibleItem(focus);
        ClearSelection();
        if (target)
            DefWindowProc(WM_KEYDOWN, key, 0);
        const HTREEITEM now = GetSelectedItem();
        SetItemSelected(now);
        m_hAnchorItem = now;
        return TRUE;
    }
    const HTREEITEM before = GetSelectedItem();
    DefWindowProc(WM_KEYDOWN, key, 0);
    const HTREEITEM now = GetSelectedItem();
    if (now == before)
        return TRUE;
    if (!shift)
        ClearSelection();
    else if (key == VK_RIGHT)
        SetItemSelected(before);
    else
        SetItemUnselected(before);
    SetItemSelected(now);
    m_hAnchorItem = now;
    return TRUE;
}

void CTreeCtrlEx::onCollapseSelection(HTREEITEM item)
{
    const HTREEITEM focus = GetSelectedItem();
    bool focusInside = false;
    std::vector<HTREEITEM> pending;
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        pending.push_back(child);
    while (!pending.empty()) {
        const HTREEITEM each = pending.back();
        pending.pop_back();
        if (IsItemSelected(each))
            SetItemUnselected(each);
        focusInside = focusInside || each == focus;
        for (HTREEITEM child = GetChildItem(each); child; child = GetNextSiblingItem(child))
            pending.push_back(child);
    }
    if (focusInside)
        SetItemSelected(item);
}

BOOL CTreeCtrlEx::takeLabelEditCancel()
{
    if (!m_bMultiSelect || !m_bCancelLabelEdit)
        return FALSE;
    m_bCancelLabelEdit = FALSE;
    return TRUE;
}

BOOL CTreeCtrlEx::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        OnLButtonDown(static_cast<UINT>(wParam), treeCtrlExPointOf(lParam));
        *result = 0;
        return TRUE;
    case WM_RBUTTONDOWN:
        if (!m_bMultiSelect)
            break;
        onRButtonDown(static_cast<UINT>(wParam), treeCtrlExPointOf(lParam));
        *result = 0;
        return TRUE;
    case WM_KEYDOWN:
        if (!m_bMultiSelect || !onKeyDown(wParam))
            break;
        *result = 0;
        return TRUE;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Every selected item changes its highlight.
        *result = Default();
        Invalidate();
        return TRUE;
    default:
        break;
    }
    return CTreeCtrl::OnWndMsg(message, wParam, lParam, result);
}

BOOL CTreeCtrlEx::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_NOTIFY || !lParam)
        return CTreeCtrl::OnChildNotify(message, wParam, lParam, result);
    const auto* notice = reinterpret_cast<const NMTREEVIEWW*>(lParam);
    switch (notice->hdr.code) {
    case TVN_ITEMEXPANDINGW:
        if (m_bMultiSelect && notice->action == TVE_COLLAPSE)
            onCollapseSelection(notice->itemNew.hItem);
        return FALSE;
    case TVN_BEGINLABELEDITW:
        if (!takeLabelEditCancel())
            return FALSE;
        *result = TRUE;
        return TRUE;
    case TVN_BEGINDRAGW:
        m_bDragStarted = TRUE;
        return FALSE;
    default:
        return CTreeCtrl::OnChildNotify(message, wParam, lParam, result);
    }
}
