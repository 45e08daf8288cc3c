#pragma once
// The framework's combo box: a window object over a ComboBox control, each
// member one of the control's messages. Indexes count from 0; CB_ERR (-1)
// answers a request the control refuses. The edit members serve a combo
// box with an edit part (CBS_SIMPLE, CBS_DROPDOWN).
#include "platform/mfc/windows/CWnd.h"

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox() = default;

    int GetCount() const;
    int AddString(LPCWSTR text);
    int InsertString(int index, LPCWSTR text);
    // The count of items left.
    int DeleteString(UINT index);
    void ResetContent();
    // The item's text; CB_ERR (and `text` left) for no such item.
    int GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const;
    int FindString(int startAfter, LPCWSTR text) const;
    int FindStringExact(int startAfter, LPCWSTR text) const;
    // Selects the first item after `startAfter` that starts with the text; its index or CB_ERR.
    int SelectString(int startAfter, LPCWSTR text);
    int GetCurSel() const;
    int SetCurSel(int select);

    // The edit part's selection: start in the low word, end in the high word.
    DWORD GetEditSel() const;
    BOOL SetEditSel(int start, int end);
    BOOL LimitText(int limit);
};
