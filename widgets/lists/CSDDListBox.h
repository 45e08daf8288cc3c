#pragma once
// A list whose items can be dragged: it takes over mouse and keyboard
// selection so that a press on an already selected item keeps a multiple
// selection (the click's selection waits for the release), a move of 4
// pixels from the press starts the drag, and every selection change is told
// to the parent (LBN_SELCHANGE). Subclasses supply the drag itself.
#include "widgets/lists/CSHSLBox.h"

class CSDDListBox : public CSHSLBox {
    DECLARE_DYNAMIC(CSDDListBox)
public:
    CSDDListBox() = default;

    // Applies a click's selection on the item with the key flags (MK_CONTROL,
    // MK_SHIFT) and tells the parent.
    virtual void selectItem(int index, UINT keyFlags, int x, int y);
    // Begins dragging the selection.
    virtual void startDrag() = 0;
    // The window that takes part in the drag.
    virtual CWnd* getDragOwner() = 0;

    // The item on the row at y (client coordinates), rows being of equal height; -1 past the last.
    int pointToIndex(int y) const;

    POINT m_pressPoint{0, 0};
    int m_anchor = 0;
    BOOL m_deferredSelection = FALSE;
    BOOL m_dragPending = FALSE;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    bool isMultipleSelection() const;
    void notifySelectionChange();
    // The keys of the list's selection; false for a key left to the default handling.
    bool handleKey(int key);
    // Shift held in a list of several selections; false when nothing changed.
    bool extendByKey(int key, int caret, int last);
    void moveAnchorByKey(int key, int caret, int last);
};
