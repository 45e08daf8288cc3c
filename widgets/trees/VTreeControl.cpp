#include "widgets/trees/VTreeControl.h"

#include "foundation/drawing/CSGdiCache.h"
#include "platform/user/Cursors.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MouseButtons.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"

#include <vector>

IMPLEMENT_DYNAMIC(VTreeControl, CSTreeCtrl)

VTreeControl::~VTreeControl()
{
    for (CBitmap*& bitmap : m_bitmaps)
        if (bitmap) {
            CSGdiCache::instance().releaseBitmap(bitmap);
            bitmap = nullptr;
        }
}

BOOL VTreeControl::subclass(UINT id, CWnd* parent)
{
    if (!SubclassDlgItem(id, parent))
        return FALSE;
    SendMessage(CCM_SETUNICODEFORMAT, TRUE);
    return initialize();
}

BOOL VTreeControl::initialize()
{
    return TRUE;
}

VTreeNode* VTreeControl::nodeOf(HTREEITEM item) const
{
    return item ? reinterpret_cast<VTreeNode*>(GetItemData(item)) : nullptr;
}

void VTreeControl::deleteAllNodes()
{
    if (!m_hWnd)
        return;
    std::vector<VTreeNode*> roots;
    for (HTREEITEM root = GetRootItem(); root; root = GetNextSiblingItem(root))
        roots.push_back(nodeOf(root));
    for (VTreeNode* node : roots)
        delete node;
    deleteAllItemsSilently();
}

VTreeNode* VTreeControl::nodeAtRootIndex(int index) const
{
    HTREEITEM root = GetRootItem();
    for (int i = 0; root && i < index; ++i)
        root = GetNextSiblingItem(root);
    return index >= 0 ? nodeOf(root) : nullptr;
}

VTreeNode* VTreeControl::getFirstSelectedNode() const
{
    return nodeOf(GetFirstSelectedItem());
}

VTreeNode* VTreeControl::getNextSelectedNode(VTreeNode* node) const
{
    return node ? nodeOf(GetNextSelectedItem(node->getItem())) : nullptr;
}

void VTreeControl::selectNode(VTreeNode* node, BOOL select)
{
    if (!node || !node->getItem())
        return;
    if (select)
        selectItem(node->getItem(), TRUE);
    else
        SetItemUnselected(node->getItem());
}

void VTreeControl::setBranchSelected(HTREEITEM item, BOOL select)
{
    std::vector<HTREEITEM> pending{item};
    while (!pending.empty()) {
        const HTREEITEM each = pending.back();
        pending.pop_back();
        if (!each)
            continue;
        SetItemState(each, select ? TVIS_SELECTED : 0, TVIS_SELECTED);
        for (HTREEITEM child = GetChildItem(each); child; child = GetNextSiblingItem(child))
            pending.push_back(child);
    }
}

void VTreeControl::setAllBranchesSelected(BOOL select)
{
    for (HTREEITEM root = GetRootItem(); root; root = GetNextSiblingItem(root))
        setBranchSelected(root, select);
}

HTREEITEM VTreeControl::setDropTarget(POINT screenPoint)
{
    POINT point = screenPoint;
    ::ScreenToClient(m_hWnd, &point);
    UINT flags = 0;
    const HTREEITEM item = hitTest(point.x, point.y, flags);
    if (!item || !(flags & TVHT_ONITEM))
        return nullptr;
    m_dropItem = item;
    SetItemState(item, TVIS_DROPHILITED, TVIS_DROPHILITED);
    return item;
}

void VTreeControl::clearDropTarget()
{
    if (m_dropItem)
        SetItemState(m_dropItem, 0, TVIS_DROPHILITED);
    m_dropItem = nullptr;
}

int VTreeControl::indexAtPoint(POINT screenPoint)
{
    POINT point = screenPoint;
    ::ScreenToClient(m_hWnd, &point);
    UINT flags = 0;
    const HTREEITEM item = hitTest(point.x, point.y, flags);
    return item ? getItemIndex(item) : -1;
}

BOOL VTreeControl::onItemExpanding(HTREEITEM item, BOOL expanding)
{
    // The node has its children before the owner is asked.
    if (VTreeNode* node = nodeOf(item); node && node->isExpandable())
        node->expand(expanding);
    return CSTreeCtrl::onItemExpanding(item, expanding);
}

void VTreeControl::onSelChanged(HTREEITEM oldItem, HTREEITEM newItem)
{
    CSTreeCtrl::onSelChanged(oldItem, newItem);
}

bool VTreeControl::waitAndDispatch()
{
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        EventSource* source = GetEventSource();
        if (source && source->exhausted())
            return false;
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
    } else if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

void VTreeControl::onBeginDrag(HTREEITEM item)
{
    VTreeNode* node = nodeOf(item);
    CWnd* parent = GetParent();
    if (!node || !node->canDrag() || !parent)
        return;
    VDragInfo drag;
    drag.node = node;
    drag.window = node->getTree();
    GetCursorPos(&drag.startPoint);
    ::ScreenToClient(m_hWnd, &drag.startPoint);
    if (LOWORD(static_cast<DWORD>(parent->SendMessage(VTN_DRAGSTART, 0, reinterpret_cast<LPARAM>(&drag)))) == 0)
        return;
    drag.beginCapture();
    const int watched = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    POINT last{};
    bool moved = true;
    for (;;) {
        POINT now{};
        GetCursorPos(&now);
        if (moved || now.x != last.x || now.y != last.y) {
            drag.currentPoint = now;
            const LRESULT kind = parent->SendMessage(VTN_DRAGOVER, 0, reinterpret_cast<LPARAM>(&drag));
            if (HCURSOR cursor = drag.cursorFor(kind))
                SetCursor(cursor);
        }
        moved = false;
        last = now;
        if (!(GetAsyncKeyState(watched) & 0x8000)) {
            drag.endCapture();
            GetCursorPos(&drag.currentPoint);
            parent->SendMessage(VTN_DROP, 0, reinterpret_cast<LPARAM>(&drag));
            break;
        }
        // One message a turn, waited for on the queue: an idle drag uses no processor.
        if (!waitAndDispatch() || !IsWindow(m_hWnd))
            break;
    }
    drag.endCapture();
    drag.node = nullptr;
}

void VTreeControl::OnLButtonDown(UINT flags, POINT point)
{
    if (!m_normalClick && !(flags & (MK_SHIFT | MK_CONTROL))) {
        UINT hitFlags = 0;
        if (hitTest(point.x, point.y, hitFlags) && (hitFlags & TVHT_ONITEM))
            flags |= MK_CONTROL;
    }
    CSTreeCtrl::OnLButtonDown(flags, point);
}

BOOL VTreeControl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_DESTROY)
        deleteAllNodes();
    return CSTreeCtrl::OnWndMsg(message, wParam, lParam, result);
}
