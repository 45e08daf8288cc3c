#include "designer/formula/VDragDropItemTree.h"

#include "fields/lists/VFieldListItem.h"
#include "fields/lists/VSortedFieldItemList.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/Cursors.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/WindowFromPoint.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "widgets/trees/VDragInfo.h"

IMPLEMENT_DYNAMIC(VDragDropItemTree, VItemTree)

namespace {

VFieldListItem* fieldItemOf(const CSTreeCtrl& tree, HTREEITEM item)
{
    auto* listItem = item ? reinterpret_cast<VFieldListItem*>(tree.getItemData(item)) : nullptr;
    return listItem && listItem->getFieldDefinition(true) ? listItem : nullptr;
}

} // namespace

void VDragDropItemTree::onBeginDrag(HTREEITEM item)
{
    if (!fieldItemOf(*this, item))
        return;
    bool selected = false;
    for (HTREEITEM each = getFirstSelectedItem(); each && !selected; each = getNextSelectedItem(each))
        selected = each == item;
    if (!selected)
        SelectItem(item);
    SetCapture(m_hWnd);
    m_dragging = 1;
}

HWND VDragDropItemTree::getDropTarget(POINT screenPoint) const
{
    HWND window = WindowFromPoint(screenPoint);
    if (!window)
        return nullptr;
    return ::SendMessageW(window, WM_DRAGDROP_QUERY, 0, reinterpret_cast<LPARAM>(&screenPoint)) ? window : nullptr;
}

POINT VDragDropItemTree::screenPointOf(LPARAM lParam) const
{
    POINT point{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))};
    ::ClientToScreen(m_hWnd, &point);
    return point;
}

void VDragDropItemTree::endDrag()
{
    m_dragging = 0;
    if (GetCapture() == m_hWnd)
        ReleaseCapture();
}

void VDragDropItemTree::dropAt(POINT screenPoint)
{
    HWND target = getDropTarget(screenPoint);
    if (!target)
        return;
    // The list borrows the items: they stay the tree's source's.
    VFieldItemList dragged;
    for (HTREEITEM item = getFirstSelectedItem(); item; item = getNextSelectedItem(item))
        if (VFieldListItem* field = fieldItemOf(*this, item))
            dragged.add(field);
    if (!dragged.isEmpty())
        ::SendMessageW(target, WM_DRAGDROP_DROP, 0, reinterpret_cast<LPARAM>(&dragged));
    dragged.setSize(0);
}

BOOL VDragDropItemTree::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (!m_dragging)
        return VItemTree::OnWndMsg(message, wParam, lParam, result);
    switch (message) {
    case WM_MOUSEMOVE: {
        const HINSTANCE module = AfxGetResourceHandle();
        SetCursor(getDropTarget(screenPointOf(lParam))
                ? LoadCursorW(module, reinterpret_cast<uintptr_t>(u"DRAGDROPCURSOR"))
                : LoadCursorW(module, VDragInfo::NoDropCursorId));
        *result = 0;
        return TRUE;
    }
    case WM_LBUTTONUP: {
        const POINT point = screenPointOf(lParam);
        endDrag();
        dropAt(point);
        *result = 0;
        return TRUE;
    }
    case WM_KEYDOWN:
        if (wParam != VK_ESCAPE)
            break;
        endDrag();
        *result = 0;
        return TRUE;
    case WM_RBUTTONDOWN:
    case WM_CANCELMODE:
        endDrag();
        *result = 0;
        return TRUE;
    default:
        break;
    }
    return VItemTree::OnWndMsg(message, wParam, lParam, result);
}
