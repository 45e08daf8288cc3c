/*
 * Connects a tree window to its item source: the top level is filled once the window exists, and
 * children are fetched when an item opens. A failing source has its status shown either way, but
 * only a failed top level destroys the window.
 */
#include "designer/formula/VItemTree.h"

#include "designer/formula/VItemSource.h"
#include "foundation/errors/ErrorReporting.h"

IMPLEMENT_DYNAMIC(VItemTree, CSTreeCtrl)

BOOL VItemTree::onItemExpanding(HTREEITEM item, BOOL)
{
    // Children already loaded are not inserted twice; FALSE lets the expansion go on.
    if (!childrenNotLoaded(item))
        return FALSE;
    const uint32_t status = m_source.expandItem(*this, item);
    if (status == 0)
        return FALSE;
    ShowError(status, m_hWnd);
    return TRUE;
}

BOOL VItemTree::create(DWORD style, const RECT& rect, CWnd* parent, UINT id, BOOL multiSelect)
{
    return createEx(style, 0, rect, parent, id, multiSelect);
}

BOOL VItemTree::createEx(DWORD style, DWORD exStyle, const RECT& rect, CWnd* parent, UINT id, BOOL multiSelect)
{
    return CSTreeCtrl::createEx(style, exStyle, rect, parent, id, multiSelect) && fillTopLevel();
}

BOOL VItemTree::subclassDlgItem(UINT id, CWnd* parent)
{
    return SubclassDlgItem(id, parent) && fillTopLevel();
}

BOOL VItemTree::fillTopLevel()
{
    const uint32_t status = m_source.insertRootItems(*this);
    if (status == 0)
        return TRUE;
    ShowError(status, nullptr);
    DestroyWindow();
    return FALSE;
}
