#pragma once
// The tree control's base layer: optional multiple selection of items with
// the mouse and the keyboard, held in the tree view's own selected state
// (TVIS_SELECTED) beside the tree view's caret, the focus item. Every
// selection walk goes over the visible items only. A Ctrl- or Shift-click
// posts CSTN_SELCHANGED to the owner (the layer above may keep its other
// notifications back; this one it does not).
#include "platform/mfc/controls/CTreeCtrl.h"

class CTreeCtrlEx : public CTreeCtrl {
    DECLARE_DYNAMIC(CTreeCtrlEx)
public:
    CTreeCtrlEx() = default;

    virtual BOOL DeleteAllItems();
    virtual BOOL DeleteItem(HTREEITEM item);

    UINT GetSelectedCount() const;
    HTREEITEM GetFirstSelectedItem() const;
    // The next (previous) visible selected item after (before) `item`.
    HTREEITEM GetNextSelectedItem(HTREEITEM item) const;
    HTREEITEM GetPrevSelectedItem(HTREEITEM item) const;
    HTREEITEM GetLastSelectedItem() const;
    // Selects the visible items from the first of the two met to the other,
    // after clearing the selection, with `to` the focus item; FALSE when
    // neither is visible.
    BOOL SelectItems(HTREEITEM from, HTREEITEM to);
    // Unselects every visible item but the focus item.
    void ClearSelection();
    void SetItemSelected(HTREEITEM item);
    void SetItemUnselected(HTREEITEM item);
    BOOL IsItemSelected(HTREEITEM item) const;

    BOOL m_bMultiSelect = FALSE;
    HTREEITEM m_hAnchorItem = nullptr;
    BOOL m_bCancelLabelEdit = FALSE;
    BOOL m_bDragStarted = FALSE;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The tree view's TVN_ITEMEXPANDINGW, TVN_BEGINLABELEDITW and TVN_BEGINDRAGW for this layer.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // The left button pressed with the key flags (MK_SHIFT, MK_CONTROL).
    virtual void OnLButtonDown(UINT flags, POINT point);
    // A collapse about to happen: the selected descendants of the item are
    // unselected; when the focus item was among them, the item is marked.
    void onCollapseSelection(HTREEITEM item);
    // A label edit the tree view starts: TRUE when a Ctrl- or Shift-click
    // asked to cancel it (once).
    BOOL takeLabelEditCancel();
    void postSelectionChanged(HTREEITEM item);
    // The tree view's own handling of a mouse message.
    void defaultMouse(UINT message, UINT flags, POINT point);

private:
    void onRButtonDown(UINT flags, POINT point);
    // FALSE for a key left to the default handling.
    BOOL onKeyDown(WPARAM key);
    void shiftArrow(WPARAM key);
    HTREEITEM firstVisible() const { return GetRootItem(); }
};
