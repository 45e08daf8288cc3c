#include "designer/experts/VRptWizGroupTree.h"

#include "platform/mfc/windows/CWnd.h"

IMPLEMENT_DYNAMIC(VRptWizGroupTree, CSTreeCtrl)

VRptWizGroupTree::VRptWizGroupTree() = default;

VRptWizGroupTree::~VRptWizGroupTree() = default;

BOOL VRptWizGroupTree::onItemExpanding(HTREEITEM, BOOL)
{
    return m_rebuilding ? FALSE : TRUE;
}

void VRptWizGroupTree::onItemExpanded(HTREEITEM, BOOL)
{
}

bool VRptWizGroupTree::isDifferentWindow(const CWnd* first, const CWnd* second)
{
    const HWND firstHandle = first ? first->m_hWnd : nullptr;
    const HWND secondHandle = second ? second->m_hWnd : nullptr;
    return firstHandle != secondHandle;
}
