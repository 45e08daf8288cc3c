#pragma once
// The list of the undo and redo drop-down: while it holds the mouse
// capture, the selection follows the mouse as a sweep from the first item
// to the item under the pointer, and the button's release ends its parent
// dialog with IDOK when something is selected, else IDCANCEL. Its parent
// must be a dialog; the list must be one of several selections.
#include "widgets/lists/CSListbox.h"

#include <cstdint>

class CSUndoRedoListbox : public CSListbox {
    DECLARE_DYNAMIC(CSUndoRedoListbox)
public:
    CSUndoRedoListbox() = default;

    // Set, the next left-button release is ignored once (the release of
    // the click that opened the drop-down).
    int16_t m_bSkipButtonUp = 0;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // The sweep to the point, in client coordinates, while the mouse is captured.
    void sweepTo(POINT point);
    // The release of the left button: ignored once, then the end of the dialog.
    void buttonReleased();
    // Posts LBN_SELCHANGE to the parent dialog, as the control would.
    void postSelectionChange();
};
