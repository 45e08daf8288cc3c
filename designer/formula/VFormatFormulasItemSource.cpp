/*
 * Fills one group of the workshop's tree through a VReportFormatFieldsTree model and maps tree
 * items back to the formulas they stand for. insertRootItems has to run first, since it makes the
 * model and the root that lookups and rebuilds rely on. findAndSelect remembers the formula it was
 * given in m_existing or m_added, and refresh reads these after a rebuild to show that formula
 * again. Both get the owner's node from findOwnerNode and leave the leaf to showFormula.
 */
#include "designer/formula/VFormatFormulasItemSource.h"

#include "designer/formula/GridMemberCaption.h"

#include "report/document/FormulaWorkshopRequest.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/sections/RDArea.h"
#include "widgets/trees/CSTreeCtrl.h"

IMPLEMENT_DYNAMIC(VFormatFormulasItemSource, VGeneralItemSource)

namespace {

// The tree's messages to its owner off for as long as it lives; the tree
// is repainted once at the end.
class FormatFormulasQuietTree {
public:
    explicit FormatFormulasQuietTree(CSTreeCtrl& tree) : m_tree(tree), m_notify(tree.m_notifyParent)
    {
        m_tree.m_notifyParent = 0;
    }
    ~FormatFormulasQuietTree()
    {
        // The saved value goes back, not a fixed 1, so a tree that was already quiet stays quiet.
        m_tree.m_notifyParent = m_notify;
        m_tree.Invalidate();
    }
    FormatFormulasQuietTree(const FormatFormulasQuietTree&) = delete;
    FormatFormulasQuietTree& operator=(const FormatFormulasQuietTree&) = delete;

private:
    CSTreeCtrl& m_tree;
    int16_t m_notify;
};

} // namespace

VFormatFormulasItemSource::VFormatFormulasItemSource(RDReportDefinition* definition,
    const FormulaWorkshopRequest& request)
    : m_definition(definition), m_request(request)
{
}

VFormatFormulasItemSource::~VFormatFormulasItemSource() = default;

uint32_t VFormatFormulasItemSource::insertRootItems(CSTreeCtrl& tree)
{
    // The model is made once and kept; a later call gives it a new root to build under.
    if (!m_model)
        m_model = std::make_unique<VReportFormatFieldsTree>(m_definition, tree);
    CString caption;
    (void)caption.LoadString(RootCaptionId);
    m_root = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, caption.GetString(), RootIcon, RootIcon, 0,
        0, 0, TVI_ROOT, TVI_LAST);
    if (!m_root)
        return 14594;
    return m_model->buildTree(m_root);
}

RVReportTreeItemInfo* VFormatFormulasItemSource::getNodeInfo(HTREEITEM item) const
{
    if (!m_model || !item || item == m_root)
        return nullptr;
    return m_model->getItemInfo(item);
}

RDFieldDefinitionInterface* VFormatFormulasItemSource::getItemObject(CSTreeCtrl&, HTREEITEM item)
{
    const RVReportTreeItemInfo* info = getNodeInfo(item);
    return info ? info->getFormula() : nullptr;
}

void VFormatFormulasItemSource::refresh(CSTreeCtrl& tree)
{
    if (!m_model || !m_root)
        return;
    {
        // This scope ends before showFormula below, so the owner hears of the selection made there
        // but not of the removals and insertions.
        FormatFormulasQuietTree quiet(tree);
        m_model->clearBelowRoot();
        (void)m_model->buildTree(m_root);
        if (m_hideEmpty)
            removeEmptyNodes(tree, m_root);
    }
    // Only a request naming a formatted object gets its formula back.
    if ((m_existing || m_added) && m_request.formattedObject) {
        if (HTREEITEM node = findOwnerNode(standInOwner(m_request.formattedObject)))
            showFormula(m_existing ? m_existing : m_added, node, tree);
    }
}

bool VFormatFormulasItemSource::setHideEmpty(CSTreeCtrl& tree, bool hide)
{
    // Hiding works on the tree as it stands, but showing needs the deleted nodes built again. That
    // is left to the caller, and m_hideEmpty is already 0 when it calls refresh.
    if (!hide) {
        m_hideEmpty = 0;
        return true;
    }
    {
        FormatFormulasQuietTree quiet(tree);
        removeEmptyNodes(tree, m_root);
    }
    m_hideEmpty = 1;
    return false;
}

// Areas are descended into but stay even when they end up empty; objects and sections are deleted.
// A null item does nothing.
void VFormatFormulasItemSource::removeEmptyNodes(CSTreeCtrl& tree, HTREEITEM item)
{
    for (HTREEITEM child = item ? tree.getChildItem(item) : nullptr; child;) {
        // Read before the deletion, after which child can no longer be asked for its sibling.
        HTREEITEM next = tree.getNextSiblingItem(child);
        const RVReportTreeItemInfo* info = getNodeInfo(child);
        const int32_t kind = info ? info->getKind() : -1;
        if (kind == RVReportTreeItemInfo::AreaKind) {
            removeEmptyNodes(tree, child);
        } else if (kind == RVReportTreeItemInfo::SectionKind) {
            // A section with objects A and B, where only B has a leaf, loses A and is kept for B.
            // Without B's leaf both objects go, keep stays false and the section goes too. A
            // formula directly in the section also keeps it.
            bool keep = false;
            for (HTREEITEM below = tree.getChildItem(child); below;) {
                HTREEITEM after = tree.getNextSiblingItem(below);
                const RVReportTreeItemInfo* belowInfo = getNodeInfo(below);
                const int32_t belowKind = belowInfo ? belowInfo->getKind() : -1;
                if (belowKind == RVReportTreeItemInfo::ObjectKind && !tree.getChildItem(below))
                    m_model->deleteTreeItem(below);
                else if (belowKind == RVReportTreeItemInfo::ObjectKind || belowKind == RVReportTreeItemInfo::FormulaKind)
                    keep = true;
                below = after;
            }
            if (!keep)
                m_model->deleteTreeItem(child);
        }
        child = next;
    }
}

HTREEITEM VFormatFormulasItemSource::findOwnerNode(const void* owner) const
{
    if (!owner || !m_model)
        return nullptr;
    // Formula leaves are passed over even when their object matches, as callers need the node that
    // leaves hang under.
    for (int32_t i = 0; i < m_model->getItemInfos().getSize(); ++i) {
        const RVReportTreeItemInfo* info = m_model->getItemInfos().getInfo(i);
        if (info->getObject() == owner && info->getKind() != RVReportTreeItemInfo::FormulaKind && info->getTreeItem())
            return info->getTreeItem();
    }
    return nullptr;
}

const void* VFormatFormulasItemSource::standInOwner(const CSObject* owner)
{
    // The tree has no nodes for the objects inside grids.
    const RDReportObject* grid = GetGridStandIn(owner);
    return grid ? static_cast<const void*>(grid) : owner;
}

const CSObject* VFormatFormulasItemSource::requestedObject() const
{
    if (m_request.formattedObject)
        return m_request.formattedObject;
    return m_request.formattedArea ? nullptr : m_request.owner;
}

const void* VFormatFormulasItemSource::requestedOwner(RDFieldDefinitionInterface*) const
{
    if (m_request.formattedObject)
        return standInOwner(m_request.formattedObject);
    // With a section count of 1 the lookup goes to getSection(0), with 2 to the area itself. A
    // formattedArea that is null or no RDArea falls through to the request's owner.
    if (const auto* area = dynamic_cast<const RDArea*>(m_request.formattedArea)) {
        if (area->getSectionCount() == 1)
            return area->getSection(0);
        return area;
    }
    return standInOwner(m_request.owner);
}

void VFormatFormulasItemSource::showFormula(RDFieldDefinitionInterface* formula, HTREEITEM node, CSTreeCtrl& tree)
{
    for (HTREEITEM leaf = tree.getChildItem(node); leaf; leaf = tree.getNextSiblingItem(leaf)) {
        RVReportTreeItemInfo* info = getNodeInfo(leaf);
        const RDFieldDefinitionInterface* held = info ? info->getFormula() : nullptr;
        // Matched by name, not by pointer: a leaf that holds another definition of this name is
        // given this one, and no second leaf is added.
        if (held && held->getName() == formula->getName()) {
            info->replaceFormula(formula);
            tree.selectItem(leaf, TRUE);
            return;
        }
    }
    // Captioned with its attribute's title, so that the user can tell it; a
    // grid's node also names the object inside it that the formula is for.
    const CString caption = GetGridMemberLeafCaption(*formula, requestedObject());
    if (!m_model->addFormulaLeaf(formula, node, nullptr, caption.IsEmpty() ? nullptr : &caption))
        return;
    int32_t index = -1;
    if (RVReportTreeItemInfo* info = m_model->findItemOfObject(formula, index); info && info->getTreeItem())
        tree.selectItem(info->getTreeItem(), TRUE);
}

bool VFormatFormulasItemSource::findAndSelect(RDFieldDefinitionInterface* formula, CSTreeCtrl& tree)
{
    HTREEITEM node = formula ? findOwnerNode(requestedOwner(formula)) : nullptr;
    if (!node)
        return false;
    // Settled before showFormula, which may add the very leaf that is looked for. One of
    // m_existing and m_added is then set and the other null; neither changes when the owner has no
    // node.
    bool exists = false;
    for (HTREEITEM leaf = tree.getChildItem(node); leaf && !exists; leaf = tree.getNextSiblingItem(leaf)) {
        const RVReportTreeItemInfo* info = getNodeInfo(leaf);
        exists = info && info->getFormula() && info->getFormula()->getName() == formula->getName();
    }
    m_existing = exists ? formula : nullptr;
    m_added = exists ? nullptr : formula;
    showFormula(formula, node, tree);
    return true;
}
