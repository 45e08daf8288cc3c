/*
 * Serves the explorer's tree interface from a tree control, turning its integer handles into
 * HTREEITEM and back by a plain cast. m_items owns the data object of each inserted item, and the
 * control's lParam holds only a bare pointer to it. Items must therefore be deleted through
 * deleteItem or clear, which remove them from the control first and free the objects afterwards.
 */
#include "widgets/trees/CSDbTreeAdapter.h"

#include "database/explorer/DBTVItem.h"
#include "database/explorer/DbItem.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <vector>

namespace {

HTREEITEM dbTreeItem(DbTreeItemHandle handle)
{
    return reinterpret_cast<HTREEITEM>(handle);
}

DbTreeItemHandle dbTreeHandle(HTREEITEM item)
{
    return reinterpret_cast<DbTreeItemHandle>(item);
}

} // namespace

CSDbTreeAdapter::~CSDbTreeAdapter() = default;

DbTreeItemHandle CSDbTreeAdapter::getRootItem() const
{
    return dbTreeHandle(TVI_ROOT);
}

int32_t CSDbTreeAdapter::getImageIndex(int32_t imageId) const
{
    const auto found = m_imageIndexes.find(imageId);
    return found == m_imageIndexes.end() ? -1 : found->second;
}

// Ownership of data passes only with a non-zero result; on 0 it stays with the caller. A parent of
// 0 inserts at the top level.
DbTreeItemHandle CSDbTreeAdapter::insertItem(DbTreeItemHandle parent, const CString& text, int32_t image,
                                             bool hasChildren, DBTVItem* data)
{
    if (!data || !m_tree.GetSafeHwnd())
        return 0;
    // pszText wants a writable buffer, which the constant string cannot give.
    std::u16string copy = text.GetString();
    TVINSERTSTRUCTW insert;
    insert.hParent = parent ? dbTreeItem(parent) : TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = copy.data();
    insert.item.iImage = image;
    insert.item.iSelectedImage = image;
    insert.item.cChildren = hasChildren ? 1 : 0;
    insert.item.lParam = reinterpret_cast<LPARAM>(data);
    const DbTreeItemHandle item = dbTreeHandle(m_tree.InsertItem(&insert));
    if (item)
        m_items[item].reset(data);
    return item;
}

void CSDbTreeAdapter::expandItem(DbTreeItemHandle item)
{
    if (item && dbTreeItem(item) != TVI_ROOT)
        m_tree.expandItem(dbTreeItem(item), TRUE);
}

DbTreeItemHandle CSDbTreeAdapter::getChildItem(DbTreeItemHandle item) const
{
    // The root handle is a marker and not an item, so its first child is the first top-level item.
    if (dbTreeItem(item) == TVI_ROOT)
        return dbTreeHandle(m_tree.GetRootItem());
    return item ? dbTreeHandle(m_tree.GetChildItem(dbTreeItem(item))) : 0;
}

DbTreeItemHandle CSDbTreeAdapter::getNextSiblingItem(DbTreeItemHandle item) const
{
    return item ? dbTreeHandle(m_tree.GetNextSiblingItem(dbTreeItem(item))) : 0;
}

DBTVItem* CSDbTreeAdapter::getItemData(DbTreeItemHandle item) const
{
    const auto found = m_items.find(item);
    return found == m_items.end() ? nullptr : found->second.get();
}

void CSDbTreeAdapter::setItemImage(DbTreeItemHandle item, int32_t image)
{
    if (item)
        m_tree.SetItemImage(dbTreeItem(item), image, image);
}

void CSDbTreeAdapter::deleteItem(DbTreeItemHandle item)
{
    if (!item || dbTreeItem(item) == TVI_ROOT)
        return;
    // The subtree is listed before anything goes, since the control cannot be walked from a
    // deleted item.
    std::vector<DbTreeItemHandle> doomed;
    std::vector<DbTreeItemHandle> pending{item};
    while (!pending.empty()) {
        const DbTreeItemHandle each = pending.back();
        pending.pop_back();
        doomed.push_back(each);
        for (DbTreeItemHandle child = getChildItem(each); child; child = getNextSiblingItem(child))
            pending.push_back(child);
    }
    // The control goes first: notifications sent during the deletion may still look up the
    // objects.
    m_tree.deleteItem(dbTreeItem(item));
    for (DbTreeItemHandle each : doomed)
        m_items.erase(each);
}

void CSDbTreeAdapter::clear()
{
    m_tree.deleteAllItemsSilently();
    m_items.clear();
}

void CSDbTreeAdapter::removePlaceholderChildren(DbItem& node)
{
    for (const auto& [handle, shown] : m_items) {
        if (shown->getNode() != &node)
            continue;
        // Collected first because deleting a child would break the walk along its siblings.
        std::vector<DbTreeItemHandle> placeholders;
        for (DbTreeItemHandle child = getChildItem(handle); child; child = getNextSiblingItem(child)) {
            const DBTVItem* item = getItemData(child);
            if (item && item->getNode() && item->getNode()->getKind() == DbItem::PlaceholderKind)
                placeholders.push_back(child);
        }
        for (DbTreeItemHandle child : placeholders)
            deleteItem(child);
        // Only the first item showing the node is handled. Leaving here also avoids going on
        // through m_items after deleteItem has erased from it.
        break;
    }
    // Comes last, because the loop above still asks the placeholder nodes for their kind. It runs
    // even when no item shows the node.
    node.removePlaceholderChildren();
}
