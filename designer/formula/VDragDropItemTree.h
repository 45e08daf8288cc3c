#pragma once
// An item tree whose field items can be dragged onto other windows: the
// window under the cursor is asked whether it takes a drop there, and on
// the release it is given the selected items that stand for a field.
#include "designer/formula/VItemTree.h"

#include <cstdint>

class VDragDropItemTree : public VItemTree {
    DECLARE_DYNAMIC(VDragDropItemTree)
public:
    using VItemTree::VItemTree;

    bool isDragging() const { return m_dragging != 0; }

    // Starts a drag of an item that stands for a field (its data a field
    // item whose field definition can be had), selecting it first.
    void onBeginDrag(HTREEITEM item) override;
    // The window under the screen point when it answers that it takes a
    // drop there; none otherwise.
    HWND getDropTarget(POINT screenPoint) const;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void endDrag();
    void dropAt(POINT screenPoint);
    POINT screenPointOf(LPARAM lParam) const;

    uint16_t m_dragging = 0;
};
