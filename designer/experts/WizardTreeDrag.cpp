/*
 * Works out where a drag over a page's tree would land and shows that to the user. Both the drop
 * and the moving feedback convert the page's point through one helper, so they agree on what
 * counts as inside the tree. The end call undoes the highlight and the capture.
 */
#include "designer/experts/WizardTreeDrag.h"

#include "platform/mfc/core/AfxState.h"
#include "platform/user/Cursors.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "widgets/trees/CSTreeCtrl.h"

namespace {

// The point in the tree's coordinates and whether it is inside it.
bool wizardTreePoint(HWND page, const CSTreeCtrl& tree, POINT& point)
{
    ::MapWindowPoints(page, tree.m_hWnd, &point, 1);
    RECT client{};
    ::GetClientRect(tree.m_hWnd, &client);
    return PtInRect(&client, point) != FALSE;
}

} // namespace

WizardTreeDrop WizardTreeDropAt(HWND page, const CSTreeCtrl& tree, POINT point)
{
    WizardTreeDrop drop;
    drop.onTree = wizardTreePoint(page, tree, point);
    // Item data is the place plus one, so an item carrying 3 gives 2. Inside the tree but off the
    // items, before stays -1.
    if (HTREEITEM target = drop.onTree ? tree.HitTest(point) : nullptr)
        drop.before = static_cast<int32_t>(tree.getItemData(target)) - 1;
    return drop;
}

void ShowWizardTreeDrag(HWND page, CSTreeCtrl& tree, POINT point, bool fromTree)
{
    const bool onTree = wizardTreePoint(page, tree, point);
    const char16_t* cursor = u"MoveCursor";
    if (onTree && !fromTree)
        cursor = u"DragDropCursor";
    else if (!onTree && fromTree)
        cursor = u"DragRemoveCursor";
    if (HCURSOR shape = LoadCursorW(AfxGetResourceHandle(), cursor))
        (void)SetCursor(shape);
    tree.SelectDropTarget(onTree ? tree.HitTest(point) : nullptr);
}

void EndWizardTreeDrag(HWND page, CSTreeCtrl& tree)
{
    if (tree.m_hWnd)
        tree.SelectDropTarget(nullptr);
    // A capture that has already passed to another window is left alone.
    if (::GetCapture() == page)
        ::ReleaseCapture();
}
