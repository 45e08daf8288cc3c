#pragma once
// The combo box of toolbars and font choosers: the default GUI font, a
// remembered text limit, and selection by text that falls back to the
// edit field when no item has the text.
#include "widgets/combos/CSComboBox.h"

class CSToolbarCombo : public CSComboBox {
    DECLARE_DYNAMIC(CSToolbarCombo)
public:
    CSToolbarCombo() = default;

    // Makes the combo box as a child of the parent with the id and attaches
    // to it, in the default GUI font (set without redrawing); FALSE when it cannot be made.
    BOOL create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The selected item's text, or the edit text when nothing is selected.
    void getText(CString& text) const;
    // Selects the item with the text (the whole text when `exact`, else the
    // first that starts with it); with no such item the edit field gets the text.
    void selectString(LPCWSTR text, BOOL exact);
    // CB_LIMITTEXT; the limit is kept when the combo box takes it.
    BOOL setTextLimit(int limit);

    int m_nTextLimit = 0;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
