#pragma once
// The designer's drag-and-drop list: a drag started on one of its rows
// follows the mouse with the capture and is told to the drag target
// (getDragOwner, the parent) with the drag record: DragOverMessage at each
// move, whose answer chooses the cursor, and DragEndMessage once on the
// release, when the target moves what it shows from the record's start to
// its current point. The drag flag lets the parent switch dragging off (a
// list without rows has nothing to drag). A target list finds the row under
// a point with itemFromPoint and shows where a drop would go with
// drawDropMark.
#include "widgets/lists/CSDDListBox.h"
#include "widgets/trees/VDragInfo.h"

#include <memory>

class VDDListBox : public CSDDListBox {
    DECLARE_DYNAMIC(VDDListBox)
public:
    // Sent to the drag target, wParam 0 and lParam the VDragInfo record
    // (source this list, start and current points in screen coordinates):
    // at every move, answered with the cursor kind (VDragInfo::DragDrop,
    // Move, Remove, Swap; anything else the no-drop cursor), and once when
    // the button is released (answer ignored).
    static constexpr UINT DragOverMessage = WM_USER + 0x109;
    static constexpr UINT DragEndMessage = WM_USER + 0x108;
    // The cursors, each loaded on first need: drag, move, remove, swap, no-drop.
    enum CursorSlot { DragCursor, MoveCursor, RemoveCursor, SwapCursor, NoDropCursor, CursorCount };

    VDDListBox() = default;
    ~VDDListBox() override;
    VDDListBox(const VDDListBox&) = delete;
    VDDListBox& operator=(const VDDListBox&) = delete;

    void setDragEnabled(bool enabled) { m_dragEnabled = enabled; }
    bool isDragEnabled() const { return m_dragEnabled; }
    bool isDragging() const { return m_dragging; }

    // The row under a screen point; -1 outside the list or past its last row.
    int rowAtScreenPoint(POINT point) const;
    // Whether a screen point lies over the list.
    bool isOverList(POINT point) const;

    // The row at a client point: -1 outside the client area, without a
    // valid top row, with rows under 1 pixel high or past the last row.
    int itemFromPoint(POINT point) const;
    using CSDDListBox::itemFromPoint;
    // Removes the drop mark last drawn and, for a screen point over a row,
    // marks that row with a focus rectangle (painted with the list); the
    // same row again only removes its mark. No point: the mark is removed.
    // A point outside the rows changes nothing.
    void drawDropMark(const POINT* screenPoint);
    const RECT& getDropMark() const { return m_dropMark; }
    // The record of the drag under way; none without one.
    const VDragInfo* getDragRecord() const { return m_record.get(); }

    // The slot of the cursor a target's answer asks for.
    static CursorSlot cursorSlotFor(LRESULT answer);

    // From a selection only: nothing selected starts no drag; more than one
    // selected row is a drag of several (its cursor is kept for later drags).
    void startDrag() override;
    CWnd* getDragOwner() override { return GetParent(); }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    POINT screenPoint(LPARAM lParam) const;
    void loadCursors(bool severalRows);
    void paintDropMark();
    // The capture given back and the record freed.
    void endDrag();

    bool m_dragEnabled = true;
    bool m_dragging = false;
    std::unique_ptr<VDragInfo> m_record;
    HCURSOR m_cursors[CursorCount] = {};
    RECT m_dropMark{0, 0, 0, 0};
};
