/*
 * Shows the model's branch of alerts and their formulas in the workshop tree and finds the way
 * back from tree items to formulas. The model fills m_items, and showBranch copies that list into
 * the tree, each item below the root carrying a pointer to its node. Those pointers are borrowed,
 * so the tree items must not outlive the nodes. Lookups first make sure an item belongs to this
 * branch, and refresh rebuilds the branch without notifying the parent.
 */
#include "designer/formula/VWorkshopAlertItemSource.h"

#include "foundation/errors/StatusCodes.h"
#include "report/alerts/RDReportAlert.h"
#include "report/document/FormulaWorkshopRequest.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "widgets/trees/CSTreeCtrl.h"

IMPLEMENT_DYNAMIC(VWorkshopAlertItemSource, VGeneralItemSource)

VWorkshopAlertItemSource::VWorkshopAlertItemSource(RDReportDefinition* definition,
    const FormulaWorkshopRequest& request)
    : m_model(definition, dynamic_cast<RDReportAlert*>(request.alert), request.alertText)
{
}

uint32_t VWorkshopAlertItemSource::insertItems(CSTreeCtrl& tree, HTREEITEM parent,
    const std::vector<AlertFormulaTreeItem>& items)
{
    // Recursion follows the children to any depth. A failure stops the whole insertion, but items
    // already made stay in the tree.
    for (const AlertFormulaTreeItem& item : items) {
        HTREEITEM inserted = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM,
            item.text.GetString(), item.image, item.image, 0, 0, reinterpret_cast<LPARAM>(item.node), parent,
            TVI_LAST);
        if (!inserted)
            return Status::MemoryFull;
        if (const uint32_t status = insertItems(tree, inserted, item.children))
            return status;
    }
    return Status::Ok;
}

uint32_t VWorkshopAlertItemSource::insertRootItems(CSTreeCtrl& tree)
{
    // Only the records are reset here; a branch still in the tree must be deleted beforehand, as
    // refresh does.
    m_items.clear();
    m_root = nullptr;
    if (const uint32_t status = m_model.insertRootItems(m_items))
        return status;
    // No root from the model is not an error: the group is simply absent and m_root stays null.
    if (m_items.empty())
        return Status::Ok;
    const uint32_t expanded = m_model.expandItem(m_items, m_items.front());
    // The alerts made before a failure are shown all the same.
    const uint32_t shown = showBranch(tree);
    // The expansion's failure came first and is the one reported; a failure to show matters only
    // without it.
    return expanded ? expanded : shown;
}

uint32_t VWorkshopAlertItemSource::showBranch(CSTreeCtrl& tree)
{
    const AlertFormulaTreeItem& root = m_items.front();
    // The root is inserted without item data, unlike the items below it, so getNode must turn it
    // away.
    m_root = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, root.text.GetString(), root.image,
        root.image, 0, 0, 0, TVI_ROOT, TVI_LAST);
    if (!m_root)
        return Status::MemoryFull;
    return insertItems(tree, m_root, root.children);
}

bool VWorkshopAlertItemSource::ownsItem(const CSTreeCtrl& tree, HTREEITEM item) const
{
    HTREEITEM top = item;
    while (top && tree.getParentItem(top))
        top = tree.getParentItem(top);
    // The test of m_root matters when there is no branch: a null item would otherwise equal a null
    // root and count as owned.
    return m_root && top == m_root;
}

VAlertNodeItem* VWorkshopAlertItemSource::getNode(const CSTreeCtrl& tree, HTREEITEM item) const
{
    // Item data may be read as a VAlertNodeItem only inside this branch; other groups in the same
    // tree may keep something else there.
    if (!item || item == m_root || !ownsItem(tree, item))
        return nullptr;
    return reinterpret_cast<VAlertNodeItem*>(tree.getItemData(item));
}

RDFieldDefinitionInterface* VWorkshopAlertItemSource::getItemObject(CSTreeCtrl& tree, HTREEITEM item)
{
    return formulaOf(tree, item);
}

RDFieldDefinitionInterface* VWorkshopAlertItemSource::formulaOf(const CSTreeCtrl& tree, HTREEITEM item) const
{
    const VAlertNodeItem* node = getNode(tree, item);
    // An alert's own node carries the alert, not a formula, so it gives null.
    if (!node || node->getKind() == VAlertNodeItem::AlertKind)
        return nullptr;
    return dynamic_cast<RDFieldDefinitionInterface*>(node->getObject());
}

void VWorkshopAlertItemSource::refresh(CSTreeCtrl& tree)
{
    const int16_t notify = tree.m_notifyParent;
    tree.m_notifyParent = 0;
    // The items go before the nodes they carry.
    if (m_root)
        tree.deleteItem(m_root);
    m_root = nullptr;
    // An empty list means no root was ever obtained, so everything is built from the start.
    // Otherwise the existing list is updated; it stays filled even when its last alert goes, so a
    // later refresh can bring the root back.
    if (m_items.empty()) {
        (void)insertRootItems(tree);
    } else {
        m_model.refreshItems(m_items);
        // The last alert gone takes the root with it.
        if (!m_items.front().children.empty())
            (void)showBranch(tree);
    }
    tree.m_notifyParent = notify;
}

bool VWorkshopAlertItemSource::findAndSelect(const RDFieldDefinitionInterface* formula, CSTreeCtrl& tree)
{
    if (!m_root || !formula)
        return false;
    // Two levels are enough, since formulas sit directly below their alert.
    for (HTREEITEM alert = tree.getChildItem(m_root); alert; alert = tree.getNextSiblingItem(alert)) {
        for (HTREEITEM item = tree.getChildItem(alert); item; item = tree.getNextSiblingItem(item)) {
            if (formulaOf(tree, item) == formula) {
                // The alert is opened first so that the selected formula is in view.
                tree.expandItem(alert, TRUE);
                tree.selectItem(item, TRUE);
                return true;
            }
        }
    }
    return false;
}
