#include "designer/database/DbSetLocationTree.h"

IMPLEMENT_DYNAMIC(DbSetLocationTree, CSTreeCtrl)

void DbSetLocationTree::onDoubleClick(HTREEITEM item)
{
    // The base calls this only for a hit on the icon, label or state icon.
    EditLabel(item);
}

BOOL DbSetLocationTree::onEndLabelEdit(HTREEITEM item, CString text)
{
    m_editedText = text;
    return CSTreeCtrl::onEndLabelEdit(item, text);
}
