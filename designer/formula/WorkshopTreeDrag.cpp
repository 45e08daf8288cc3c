// Drag and drop inside the workshop tree: the frame carries the mouse and
// the cursors; which items may go where, and what a drop does, is the
// dragged items' controller's (a formatting formula dropped on another
// report object is copied to it by one command).
#include "designer/formula/VGeneralEditorController.h"

#include "platform/mfc/core/AfxState.h"
#include "platform/user/Cursors.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/Windows.h"
#include "widgets/trees/VDragInfo.h"

#include <vector>

void VGeneralEditorController::beginTreeDrag(HTREEITEM item)
{
    // An item dragged before the press selected it (or with no caret yet) is
    // the selection, as a click would have made it.
    if (item && (!m_tree.getSelectedItem() || !m_tree.isSelected(item)))
        m_tree.selectItem(item, TRUE);
    VTreeController* controller = hasSingleController() ? getController(m_tree.getSelectedItem()) : nullptr;
    if (!controller)
        return;
    std::vector<HTREEITEM> items;
    (void)getSelectedItems(items);
    controller->setDragItems(items);
    if (!controller->canDrag())
        return;
    m_dragController = controller;
    (void)::SetCapture(m_hWnd);
    if (HCURSOR moving = LoadCursorW(AfxGetResourceHandle(), u"MoveCursor"))
        (void)SetCursor(moving);
}

HTREEITEM VGeneralEditorController::dropTargetAt(POINT point)
{
    if (!m_dragController || !m_tree.m_hWnd)
        return nullptr;
    ::MapWindowPoints(m_hWnd, m_tree.m_hWnd, &point, 1);
    RECT client{};
    m_tree.GetClientRect(&client);
    if (point.x < client.left || point.y < client.top || point.x >= client.right || point.y >= client.bottom)
        return nullptr;
    HTREEITEM item = m_tree.HitTest(point, nullptr);
    if (!item || getController(item) != m_dragController || !m_dragController->canDrop(item))
        return nullptr;
    return item;
}

void VGeneralEditorController::dragOverTree(POINT point)
{
    HTREEITEM target = dropTargetAt(point);
    m_tree.SelectDropTarget(target);
    HCURSOR shape = target ? LoadCursorW(AfxGetResourceHandle(), u"MoveCursor")
                           : LoadCursorW(AfxGetResourceHandle(), VDragInfo::NoDropCursorId);
    if (shape)
        (void)SetCursor(shape);
}

void VGeneralEditorController::dropOnTree(POINT point)
{
    HTREEITEM target = dropTargetAt(point);
    VTreeController* controller = m_dragController;
    endTreeDrag();
    if (target && controller)
        controller->drop(target);
}

void VGeneralEditorController::endTreeDrag()
{
    m_dragController = nullptr;
    if (::GetCapture() == m_hWnd)
        (void)::ReleaseCapture();
    if (m_tree.m_hWnd)
        m_tree.SelectDropTarget(nullptr);
}
