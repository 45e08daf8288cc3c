#pragma once
// A node behind one item of a node-backed tree (VTreeControl): the item's
// data is its node. A node fills its children (populate) when it is first
// expanded; one that adds none loses its expand button. Once inserted the
// tree owns the node: deleting a node deletes its children and their items.
#include "platform/controls/TreeView.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class VTreeControl;

class VTreeNode {
public:
    static constexpr uint32_t ExpandedBit = 0x1;
    static constexpr uint32_t LoadedBit = 0x2;
    static constexpr uint32_t ExpandableBit = 0x4;

    // Not inserted, neither expanded nor loaded, expandable.
    VTreeNode(VTreeControl* tree, const CString& text);
    virtual ~VTreeNode();
    VTreeNode(const VTreeNode&) = delete;
    VTreeNode& operator=(const VTreeNode&) = delete;

    // An item under the parent node's item (the root without one), with the
    // node as its data; FALSE when the item cannot be made.
    virtual BOOL insert(VTreeNode* parentNode);
    // A root-level item at the pre-order index: after the root-level item
    // holding the item before that index, first for an index of 0 or less.
    virtual BOOL insertAt(int index);
    // Deletes the children and the node's own item; the node stays.
    virtual void remove();
    // Expanding loads the children and expands again those that were expanded.
    virtual BOOL expand(BOOL expanding);
    virtual BOOL canDrag();
    // Inserts the children; the base has none.
    virtual BOOL populate();
    // The item's image (its state image in a tree of state images); -1 for none.
    virtual int getImage();

    VTreeControl* getTree() const { return m_tree; }
    HTREEITEM getItem() const { return m_item; }
    const CString& getText() const { return m_text; }
    VTreeNode* getFirstChildNode() const;
    VTreeNode* getNextSiblingNode() const;
    VTreeNode* getRootNode() const;
    int getDepth() const;

    BOOL isExpanded() const { return (m_nodeFlags & ExpandedBit) != 0; }
    void setExpanded(BOOL on) { setBit(ExpandedBit, on); }
    BOOL isLoaded() const { return (m_nodeFlags & LoadedBit) != 0; }
    void setLoaded(BOOL on) { setBit(LoadedBit, on); }
    BOOL isExpandable() const { return (m_nodeFlags & ExpandableBit) != 0; }
    void setExpandable(BOOL on) { setBit(ExpandableBit, on); }

    // Populates once; an item left without children loses its expand button.
    void loadChildren();
    // Deletes every child node and its item; the node is then neither expanded nor loaded.
    void deleteChildren();

protected:
    VTreeControl* m_tree;
    CString m_text;
    HTREEITEM m_item = nullptr;
    uint32_t m_nodeFlags = ExpandableBit;

private:
    void setBit(uint32_t bit, BOOL on) { m_nodeFlags = on ? (m_nodeFlags | bit) : (m_nodeFlags & ~bit); }
};
