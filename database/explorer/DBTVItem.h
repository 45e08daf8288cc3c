#pragma once
// Ties one node of the database explorer's model to one item of the
// explorer's tree and fills the tree from the model: inserts the item with
// the node's text and images, and walks the node's children to add or
// refresh theirs. The tree owns these objects through its items' data.
#include "database/explorer/DbTreeControl.h"

#include <cstdint>

class DBTVItem {
public:
    // Shows `node` (not owned) under `parent` (none: a top item).
    DBTVItem(DbItem* node, DBTVItem* parent) : m_node(node), m_parent(parent) {}
    virtual ~DBTVItem() = default;
    DBTVItem(const DBTVItem&) = delete;
    DBTVItem& operator=(const DBTVItem&) = delete;

    // Adds the children's items that are missing and refreshes the images
    // of those that are there; false without a tree or when a child cannot
    // be shown. A node that is not expanded is left as it is.
    virtual bool populate(DbTreeControl* tree, bool expandParent);
    // Inserts this item (the tree takes it) after the last child of its
    // parent's item; with `expandParent`, an expanded parent node's item is
    // expanded. False when the tree refused the item, which then stays the
    // caller's.
    virtual bool insert(DbTreeControl& tree, bool expandParent);
    // Whether a tree child of this item shows `node`, in `child`.
    bool findChildItem(const DbTreeControl& tree, const DbItem* node, DbTreeItemHandle& child) const;
    // The node's translated name, its description (mode 1) or both (mode
    // 2); the name alone in any other mode and whenever the description is
    // empty.
    CString displayText(uint16_t displayMode) const;

    DBTVItem* getParent() const { return m_parent; }
    DbItem* getNode() const { return m_node; }
    DbTreeItemHandle getTreeItem() const { return m_treeItem; }
    int32_t getClosedImage() const { return m_closedImage; }
    int32_t getOpenImage() const { return m_openImage; }
    bool isPopulating() const { return m_populating != 0; }

private:
    // The open image for an open node, else the closed one.
    int32_t imageFor(const DbItem& node) const;

    DbTreeItemHandle m_treeItem = 0;
    int32_t m_closedImage = 0;
    int32_t m_openImage = 0;
    DbItem* m_node;
    DBTVItem* m_parent;
    uint16_t m_populating = 0;
};
