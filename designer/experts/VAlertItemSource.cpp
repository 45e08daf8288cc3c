/*
 * Builds the tree items for a report's alerts and keeps the two lists they depend on: the nodes
 * the items point at and the alerts held by reference. The root from insertRootItems must be in
 * the tree before expandItem or refreshItems has an effect, because both look it up there.
 * showFormula drives the rest: it records a formula as pending, rebuilds the branch and lets
 * updateFormulaItem attach the formula and return the item to select. Items hold plain node
 * pointers, so they must not be followed once the source is gone.
 */
#include "designer/experts/VAlertItemSource.h"

#include "formula/names/FormatFormulaAttributes.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <new>
#include <set>

IMPLEMENT_DYNAMIC(VAlertNodeItem, CSObject)
IMPLEMENT_DYNAMIC(VAlertNodeItemList, CSObjectArray)

namespace {

CString loaded(UINT id)
{
    CString text;
    (void)text.LoadString(id);
    return text;
}

// The title an alert formula's item shows: its title by use kind, else
// its name.
CString formulaItemTitle(const RDFieldDefinitionInterface& formula)
{
    const CString title = GetFormulaTitle(formula);
    return title.IsEmpty() ? formula.getName() : title;
}

} // namespace

VAlertItemSource::VAlertItemSource(RDReportDefinition* definition, RDReportAlert* editedAlert,
    const CString& pendingName)
    : m_definition(definition), m_editedAlert(editedAlert), m_pendingName(pendingName)
{
}

VAlertItemSource::~VAlertItemSource()
{
    clearBranch();
}

// Gives back the one reference per list entry that expandItem took, then empties both lists. Items
// left in a tree would keep pointers to deleted nodes.
void VAlertItemSource::clearBranch()
{
    for (int32_t i = 0; i < m_alerts.getSize(); ++i)
        m_alerts.alert(i)->releaseReference();
    m_alerts.setSize(0);
    m_nodes.deleteAll();
}

uint32_t VAlertItemSource::insertRootItems(std::vector<AlertFormulaTreeItem>& tree)
{
    if (!m_definition || m_definition->getNReportAlerts(false) == 0)
        return Status::Ok;
    AlertFormulaTreeItem root;
    root.text = loaded(BranchString);
    root.image = BranchImage;
    tree.push_back(root);
    return Status::Ok;
}

// The root is recognised by three things together: no node, the branch image and the branch text.
// The result points into the vector, so it lasts only until the tree's top level changes.
AlertFormulaTreeItem* VAlertItemSource::findRoot(std::vector<AlertFormulaTreeItem>& tree)
{
    const CString branch = loaded(BranchString);
    for (AlertFormulaTreeItem& item : tree) {
        if (!item.node && item.image == BranchImage && item.text == branch)
            return &item;
    }
    return nullptr;
}

uint32_t VAlertItemSource::addFormulaItem(AlertFormulaTreeItem& alertItem, RDFieldDefinitionInterface* formula,
    int16_t kind)
{
    auto* node = new (std::nothrow) VAlertNodeItem(formula, kind);
    // A node that the list does not take is deleted at once, since clearBranch would never reach
    // it.
    if (!node || !m_nodes.add(node)) {
        delete node;
        return Status::MemoryFull;
    }
    AlertFormulaTreeItem item;
    item.text = loaded(kind == VAlertNodeItem::ConditionKind ? ConditionString : MessageString);
    item.image = FormulaImage;
    item.node = node;
    alertItem.children.push_back(item);
    return Status::Ok;
}

uint32_t VAlertItemSource::expandItem(std::vector<AlertFormulaTreeItem>& tree, AlertFormulaTreeItem& item)
{
    AlertFormulaTreeItem* root = findRoot(tree);
    // The comparison is by address: the caller must pass the root element of the tree itself, as a
    // copy counts as another item and gives Ok with nothing filled.
    if (!root || &item != root || !m_definition)
        return Status::Ok;
    for (int32_t i = 0; i < m_definition->getNReportAlerts(false); ++i) {
        RDReportAlert* alert = m_definition->getReportAlert(i, false);
        if (!alert)
            continue;
        // Each entry of m_alerts stands for one reference. If adding fails, the reference is
        // released here, because clearBranch sees only listed alerts.
        alert->addReference();
        auto* node = new (std::nothrow) VAlertNodeItem(alert, VAlertNodeItem::AlertKind);
        if (!m_alerts.add(alert)) {
            alert->releaseReference();
            delete node;
            return Status::MemoryFull;
        }
        if (!node || !m_nodes.add(node)) {
            delete node;
            return Status::MemoryFull;
        }
        AlertFormulaTreeItem alertItem;
        alertItem.text = alert->getName();
        alertItem.image = alert->isEnabled() ? EnabledAlertImage : DisabledAlertImage;
        alertItem.node = node;
        if (alert->getConditionFormula())
            if (const uint32_t status =
                    addFormulaItem(alertItem, alert->getConditionFormula(), VAlertNodeItem::ConditionKind)) {
                // The alert's item still goes into the tree without this formula, as its node is
                // already in m_nodes.
                root->children.push_back(alertItem);
                return status;
            }
        if (alert->getMessageFormula())
            if (const uint32_t status =
                    addFormulaItem(alertItem, alert->getMessageFormula(), VAlertNodeItem::MessageKind)) {
                root->children.push_back(alertItem);
                return status;
            }
        root->children.push_back(alertItem);
    }
    root->expanded = true;
    return Status::Ok;
}

RDFieldDefinitionInterface* VAlertItemSource::getItemObject(const AlertFormulaTreeItem& item) const
{
    if (!item.node || item.node->getKind() == VAlertNodeItem::AlertKind)
        return nullptr;
    return static_cast<RDFieldDefinitionInterface*>(item.node->getObject());
}

void VAlertItemSource::refreshItems(std::vector<AlertFormulaTreeItem>& tree)
{
    AlertFormulaTreeItem* root = findRoot(tree);
    if (!root)
        return;
    // The alerts are told apart by what they stand for: the nodes go.
    std::set<const CSObject*> expanded;
    for (const AlertFormulaTreeItem& child : root->children) {
        if (child.expanded && child.node)
            expanded.insert(child.node->getObject());
    }
    // Items go before nodes, so that no item points at a deleted node. The addresses in the set
    // are only compared afterwards, not dereferenced.
    root->children.clear();
    clearBranch();
    (void)expandItem(tree, *root);
    for (AlertFormulaTreeItem& child : root->children)
        child.expanded = child.node && expanded.count(child.node->getObject()) != 0;
}

AlertFormulaTreeItem* VAlertItemSource::updateFormulaItem(std::vector<AlertFormulaTreeItem>& tree)
{
    if ((!m_pendingExisting && !m_pendingNew) || !m_editedAlert)
        return nullptr;
    AlertFormulaTreeItem* root = findRoot(tree);
    if (!root)
        return nullptr;
    AlertFormulaTreeItem* alertItem = nullptr;
    for (AlertFormulaTreeItem& child : root->children) {
        if (!child.node || child.node->getKind() != VAlertNodeItem::AlertKind)
            break;
        if (child.node->getObject() == m_editedAlert) {
            alertItem = &child;
            break;
        }
    }
    if (!alertItem)
        return nullptr;
    // Only the item's text takes the pending name; the alert keeps its own.
    if (!m_pendingName.IsEmpty() && m_pendingName != m_editedAlert->getName())
        alertItem->text = m_pendingName;
    RDFieldDefinitionInterface* pending = m_pendingNew ? m_pendingNew : m_pendingExisting;
    const CString title = formulaItemTitle(*pending);
    if (m_pendingNew) {
        const bool message = pending->getUseKind() == RDFieldDefinitionInterface::AlertMessage;
        auto* node = new (std::nothrow)
            VAlertNodeItem(pending, message ? VAlertNodeItem::MessageKind : VAlertNodeItem::ConditionKind);
        if (!node || !m_nodes.add(node)) {
            delete node;
            return nullptr;
        }
        AlertFormulaTreeItem item;
        item.text = title;
        item.image = FormulaImage;
        item.node = node;
        // The condition always stays above the message.
        const bool last = message && m_editedAlert->getConditionFormula();
        auto& children = alertItem->children;
        // With a condition present, a new message goes to the end, giving condition, message. A
        // new condition goes to the front, above a message already there.
        const auto at = children.insert(last ? children.end() : children.begin(), item);
        m_pendingNew = nullptr;
        return &*at;
    }
    for (AlertFormulaTreeItem& child : alertItem->children) {
        // An existing formula's item is found by its shown text, so it matches only where the
        // title equals the text addFormulaItem loaded. Without a match the formula stays pending
        // and no item is returned.
        if (child.text == title) {
            child.node->setObject(pending);
            m_pendingExisting = nullptr;
            return &child;
        }
    }
    return nullptr;
}

int VAlertItemSource::showFormula(RDFieldDefinitionInterface* formula, std::vector<AlertFormulaTreeItem>& tree)
{
    if (!m_editedAlert || !formula || !m_definition)
        return 0;
    bool found = false;
    for (int32_t i = 0; i < m_definition->getNReportAlerts(false) && !found; ++i)
        found = m_definition->getReportAlert(i, false) == m_editedAlert;
    if (!found)
        return 0;
    const uint32_t kind = formula->getUseKind();
    // A formula is new when the alert holds none of its kind yet. For an alert with only a
    // condition, a message formula is new: the rebuild cannot show it, so updateFormulaItem adds
    // its item.
    const bool existing = (kind == RDFieldDefinitionInterface::AlertCondition && m_editedAlert->getConditionFormula())
        || (kind == RDFieldDefinitionInterface::AlertMessage && m_editedAlert->getMessageFormula());
    (existing ? m_pendingExisting : m_pendingNew) = formula;
    refreshItems(tree);
    AlertFormulaTreeItem* item = updateFormulaItem(tree);
    if (!item)
        return 0;
    item->selected = true;
    return 1;
}
