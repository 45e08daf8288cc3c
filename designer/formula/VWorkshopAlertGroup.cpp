/*
 * Stands between the alert controller and the workshop, acting as both the tree and the owner the
 * controller talks to. Questions about a node's record are answered from the alert source; paths,
 * parents, and notifications go to the workshop's tree, and rebuilds to the workshop after the
 * path is adapted.
 */
#include "designer/formula/VWorkshopAlertGroup.h"

#include "designer/formula/VWorkshopAlertItemSource.h"
#include "widgets/trees/CSTreeCtrl.h"

VWorkshopAlertGroup::VWorkshopAlertGroup(VTreeControllerOwner& workshop, VTreeControllerTree& workshopTree,
    CSTreeCtrl& tree, RDReportDocument* document, const VWorkshopAlertItemSource& source)
    : m_workshop(workshop), m_workshopTree(workshopTree), m_tree(tree), m_source(source),
      m_controller(this, document, nullptr, nullptr, this)
{
}

bool VWorkshopAlertGroup::getItemRecord(HTREEITEM node, CObject*& object, int32_t& kind) const
{
    object = nullptr;
    kind = 0;
    if (!node)
        return false;
    if (node == m_source.getRootItem()) {
        kind = VAlertTreeController::AlertFamilyNode;
        return true;
    }
    // Null here also covers nodes of the workshop's other groups, which therefore have no record
    // for the controller.
    const VAlertNodeItem* item = m_source.getNode(m_tree, node);
    if (!item)
        return false;
    object = item->getObject();
    // Both formulas of an alert are its children to the controller.
    kind = item->getKind() == VAlertNodeItem::AlertKind ? VAlertTreeController::AlertNode
                                                       : VAlertTreeController::AlertChildNode;
    // A node that has lost its object counts as no record, although kind is already filled in;
    // callers must go by the result.
    return object != nullptr;
}

HTREEITEM VWorkshopAlertGroup::getParentNode(HTREEITEM node) const
{
    return m_workshopTree.getParentNode(node);
}

CString VWorkshopAlertGroup::getNodePath(HTREEITEM node) const
{
    return m_workshopTree.getNodePath(node);
}

void VWorkshopAlertGroup::setChangeNotifications(bool on)
{
    m_workshopTree.setChangeNotifications(on);
}

void VWorkshopAlertGroup::rebuildNodeGroup(int32_t group, const CString& selectPath)
{
    // The controller adds the new message formula's title after a "\";
    // the group shows a message formula under its role's caption.
    CString path = selectPath;
    // Line breaks separate the path's levels. Only a backslash in the last level is a joint: a
    // last level "Sales\Total" becomes "Sales" with the caption as a new level below it, while a
    // backslash in an earlier level is left alone. With neither character both positions are -1
    // and the path passes unchanged.
    const int lastLine = path.ReverseFind(u'\n');
    const int title = path.ReverseFind(u'\\');
    if (title > lastLine) {
        CString caption;
        (void)caption.LoadString(VAlertItemSource::MessageString);
        path = path.Left(title) + u"\n" + caption;
    }
    m_workshop.rebuildNodeGroup(group, path);
}
