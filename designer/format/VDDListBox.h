#pragma once
// The designer's drag-and-drop list: a drag started on one of its rows
// follows the mouse with the capture, asks the parent at every move
// whether the point is over its drop target, and on the release hands
// the parent the drag's start and drop points, in screen coordinates, to
// move what it shows. The drag flag lets the parent switch dragging off
// (a list without rows has nothing to drag).
#include "widgets/lists/CSDDListBox.h"

class VDDListBox : public CSDDListBox {
    DECLARE_DYNAMIC(VDDListBox)
public:
    // Sent to the parent while dragging: lParam a POINT* (screen); the
    // answer nonzero when the point is over the target.
    static constexpr UINT DragHitTestMessage = WM_USER + 0x1C0;
    // Sent to the parent on the release: wParam the start's POINT*, lParam
    // the drop's (screen).
    static constexpr UINT DropMessage = WM_USER + 0x1C1;

    VDDListBox() = default;

    void setDragEnabled(bool enabled) { m_dragEnabled = enabled; }
    bool isDragEnabled() const { return m_dragEnabled; }
    bool isDragging() const { return m_dragging; }

    // The row under a screen point; -1 outside the list or past its last row.
    int rowAtScreenPoint(POINT point) const;
    // Whether a screen point lies over the list.
    bool isOverList(POINT point) const;

    void startDrag() override;
    CWnd* getDragOwner() override { return GetParent(); }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    POINT screenPoint(LPARAM lParam) const;

    bool m_dragEnabled = true;
    bool m_dragging = false;
    POINT m_dragStart{0, 0};
};
