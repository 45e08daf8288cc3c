#pragma once
// Combo boxes of the widget library: the drop-down list taken over by a
// CSListBox (in-place tips for items wider than the list); one that keeps
// the list's horizontal extent at its widest item and makes the dropped
// list tall enough for the scroll bar; one that completes typed text.
#include "platform/mfc/controls/CComboBox.h"
#include "widgets/lists/CSListBox.h"

#include <cstdint>

class CSComboBox : public CComboBox {
    DECLARE_DYNAMIC(CSComboBox)
public:
    CSComboBox() = default;

    // Attached to the combo box's list window when that first asks for its colours.
    CSListBox m_listBox;

protected:
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT colourType) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The reflected CBN_CLOSEUP: the list's tip goes.
    virtual void onCloseUp();
};

class CSCustomWidthComboBox : public CSComboBox {
    DECLARE_DYNAMIC(CSCustomWidthComboBox)
public:
    CSCustomWidthComboBox() = default;

    // The width of the item's text in the combo box's font plus its average character width.
    virtual uint32_t itemWidth(int index);
    // Empties the list and adds the strings first, first + 1 ... of the
    // module's string table; FALSE at the first that does not load.
    BOOL fillFromStringTable(UINT first, int count);

    int16_t m_autoHeight = 0;
    int16_t m_manualWidths = 0;
    uint32_t m_widest = 0;
    int16_t m_moving = 0;
    int16_t m_adjusted = 0;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT colourType) override;
    void onCloseUp() override;
    uint32_t stringWidth(const CString& text) const;

private:
    void measureAllItems();
    void fitDroppedList(HWND list);
};

// Sent to the owners of a CSAutoCompleteCombo, one after the other, when
// Enter is pressed in it: wParam its control id; non-zero when handled.
constexpr UINT WM_AUTOCOMPLETE_ENTER = 0x531;

class CSAutoCompleteCombo : public CSCustomWidthComboBox {
    DECLARE_DYNAMIC(CSAutoCompleteCombo)
public:
    CSAutoCompleteCombo() = default;

    BOOL PreTranslateMessage(MSG* msg) override;

    // Recomputed at each key press: deleting never completes.
    int16_t m_complete = 1;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void complete();
};

// fillFromStringTable on the dialog's combo box with the id; FALSE when the dialog has no such child.
BOOL fillComboFromStringTable(CWnd* dialog, int controlId, UINT first, int count);
