#pragma once
// Lets a designer tree show the database explorer's items: the explorer's
// tree interface served by a CSTreeCtrl. The adapter owns the items'
// objects from their insertion until their items are deleted through it
// or it is destroyed. Image identifiers map to image list indexes as the
// owner sets them (-1 for an identifier not set).
#include "database/explorer/DbTreeControl.h"

#include <map>
#include <memory>

class CSTreeCtrl;

class CSDbTreeAdapter : public DbTreeControl {
public:
    explicit CSDbTreeAdapter(CSTreeCtrl& tree) : m_tree(tree) {}
    ~CSDbTreeAdapter() override;
    CSDbTreeAdapter(const CSDbTreeAdapter&) = delete;
    CSDbTreeAdapter& operator=(const CSDbTreeAdapter&) = delete;

    void setDisplayMode(uint16_t mode) { m_displayMode = mode; }
    void setImageIndex(int32_t imageId, int32_t index) { m_imageIndexes[imageId] = index; }
    // Deletes the item, its descendants and their objects.
    void deleteItem(DbTreeItemHandle item);
    // Deletes every item and object, without telling the tree's owner.
    void clear();

    uint16_t getDisplayMode() const override { return m_displayMode; }
    DbTreeItemHandle getRootItem() const override;
    int32_t getImageIndex(int32_t imageId) const override;
    DbTreeItemHandle insertItem(DbTreeItemHandle parent, const CString& text, int32_t image, bool hasChildren,
                                DBTVItem* data) override;
    void expandItem(DbTreeItemHandle item) override;
    DbTreeItemHandle getChildItem(DbTreeItemHandle item) const override;
    DbTreeItemHandle getNextSiblingItem(DbTreeItemHandle item) const override;
    DBTVItem* getItemData(DbTreeItemHandle item) const override;
    void setItemImage(DbTreeItemHandle item, int32_t image) override;
    void removePlaceholderChildren(DbItem& node) override;

private:
    CSTreeCtrl& m_tree;
    uint16_t m_displayMode = ShowName;
    std::map<int32_t, int32_t> m_imageIndexes;
    std::map<DbTreeItemHandle, std::unique_ptr<DBTVItem>> m_items;
};
