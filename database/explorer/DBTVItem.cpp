/*
 * Mirrors a node of the model as an item in the tree control. populate goes through an expanded
 * node's children, refreshes those already shown, and creates, inserts and then populates the
 * others, so the tree grows depth first. An item must be inserted before its children, because
 * insert hangs them under the handle it stored.
 */
#include "database/explorer/DBTVItem.h"

#include "database/explorer/DbItem.h"
#include "database/explorer/TranslateItemName.h"

#include <memory>

CString DBTVItem::displayText(uint16_t displayMode) const
{
    const CString name = translateItemName(m_node->getName());
    if (m_node->getDescription().IsEmpty())
        return name;
    switch (displayMode) {
    case DbTreeControl::ShowDescription:
        return m_node->getDescription();
    case DbTreeControl::ShowNameAndDescription:
        return name + u" [" + m_node->getDescription() + u"]";
    default:
        return name;
    }
}

int32_t DBTVItem::imageFor(const DbItem& node) const
{
    return node.isOpen() ? m_openImage : m_closedImage;
}

bool DBTVItem::insert(DbTreeControl& tree, bool expandParent)
{
    const DbTreeItemHandle parentItem = m_parent ? m_parent->m_treeItem : tree.getRootItem();
    // Both image indexes are looked up once here; imageFor later picks between them without asking
    // the tree again.
    m_closedImage = tree.getImageIndex(m_node->getImage());
    m_openImage = tree.getImageIndex(m_node->getSelectedImage());
    const CString text = displayText(tree.getDisplayMode());
    const DbTreeItemHandle item =
        tree.insertItem(parentItem, text, m_closedImage, m_node->getHasChildren(), this);
    if (!item)
        return false;
    m_treeItem = item;
    if (expandParent && m_parent) {
        const DbItem* parentNode = m_node->getParent();
        if (parentNode && parentNode->isExpanded())
            tree.expandItem(parentItem);
    }
    return true;
}

bool DBTVItem::findChildItem(const DbTreeControl& tree, const DbItem* node, DbTreeItemHandle& child) const
{
    // Matches by the node's address, not its name, so two children with equal names stay distinct.
    // Items without data are passed over.
    for (DbTreeItemHandle each = tree.getChildItem(m_treeItem); each; each = tree.getNextSiblingItem(each)) {
        const DBTVItem* shown = tree.getItemData(each);
        if (shown && shown->m_node == node) {
            child = each;
            return true;
        }
    }
    child = 0;
    return false;
}

bool DBTVItem::populate(DbTreeControl* tree, bool expandParent)
{
    if (m_node->getChildCount() == 0 || !m_node->isExpanded())
        return true;
    if (!tree)
        return false;
    // With a single child the placeholder may be the only thing to show, so the removal waits
    // until there are more.
    if (m_node->getChildCount() > 1)
        tree->removePlaceholderChildren(*m_node);
    m_populating = 1;
    // Taken after the placeholders are removed and before the loop inserts anything: a first fill
    // then skips the search among siblings for each child.
    const bool hadChildren = tree->getChildItem(m_treeItem) != 0;
    bool result = true;
    for (int32_t i = 0; i < m_node->getChildCount(); ++i) {
        DbItem* child = nullptr;
        if (!m_node->getChildAt(i, child)) {
            result = false;
            break;
        }
        DbTreeItemHandle shown = 0;
        if (hadChildren && findChildItem(*tree, child, shown)) {
            const DBTVItem* item = tree->getItemData(shown);
            tree->setItemImage(shown, item->imageFor(*child));
            result = true;
            continue;
        }
        // The item stays in the unique_ptr until the tree has accepted it, so a refused one is
        // destroyed on leaving this pass.
        auto made = std::make_unique<DBTVItem>(child, this);
        DBTVItem* item = made.get();
        result = item->insert(*tree, expandParent);
        if (!result)
            // The tree refused it: the item is still ours.
            continue;
        made.release();
        tree->setItemImage(item->m_treeItem, item->imageFor(*child));
        result = item->populate(tree, true);
    }
    m_populating = 0;
    return result;
}
