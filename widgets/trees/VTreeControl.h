#pragma once
// A designer tree whose items are backed by nodes (VTreeNode): each item's
// data is its node, nodes fill their children when first expanded, and a
// mouse drag of a node is decided by the tree's parent message by message
// (VTN_DRAGSTART, VTN_DRAGOVER, VTN_DROP with a VDragInfo). The drag loop
// waits on the thread's queue between turns (GetMessageW); it never spins.
#include "widgets/trees/CSTreeCtrl.h"
#include "widgets/trees/VDragInfo.h"
#include "widgets/trees/VTreeNode.h"

class VTreeControl : public CSTreeCtrl {
    DECLARE_DYNAMIC(VTreeControl)
public:
    VTreeControl() = default;
    ~VTreeControl() override;

    // Takes over the dialog item, then answers initialize.
    BOOL subclass(UINT id, CWnd* parent);
    virtual BOOL initialize();

    // The node of an item; null for none.
    VTreeNode* nodeOf(HTREEITEM item) const;
    // Deletes every node and item without telling the owner.
    void deleteAllNodes();
    VTreeNode* nodeAtRootIndex(int index) const;
    VTreeNode* getFirstSelectedNode() const;
    VTreeNode* getNextSelectedNode(VTreeNode* node) const;
    void selectNode(VTreeNode* node, BOOL select);
    // The item and all its descendants.
    void setBranchSelected(HTREEITEM item, BOOL select);
    void setAllBranchesSelected(BOOL select);
    // The item under the screen point becomes the drop target; null when none is there.
    HTREEITEM setDropTarget(POINT screenPoint);
    void clearDropTarget();
    // The pre-order index of the item under the screen point; -1 for none.
    int indexAtPoint(POINT screenPoint);

    BOOL onItemExpanding(HTREEITEM item, BOOL expanding) override;
    void onSelChanged(HTREEITEM oldItem, HTREEITEM newItem) override;
    void onBeginDrag(HTREEITEM item) override;

    CBitmap* m_bitmaps[2] = {nullptr, nullptr};
    HTREEITEM m_dropItem = nullptr;
    int16_t m_normalClick = 1;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // With m_normalClick 0 a plain click on an item toggles it as a Ctrl-click does.
    void OnLButtonDown(UINT flags, POINT point) override;

private:
    // Takes and handles the next message, waiting for one; false when none can come.
    static bool waitAndDispatch();
};
