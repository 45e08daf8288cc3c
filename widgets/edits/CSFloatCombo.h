#pragma once
// A combo box whose edit part is a decimal edit (CSFloatEdit) and whose
// list texts show the separator the edit uses; texts go in and out in
// canonical form ("." as the separator). The owner calls subclassEdit once
// the combo box exists.
#include "platform/mfc/controls/CComboBox.h"
#include "widgets/edits/CSFloatEdit.h"

class CSFloatCombo : public CComboBox {
    DECLARE_DYNAMIC(CSFloatCombo)
public:
    CSFloatCombo(BOOL allowNegative, BOOL useUserSeparator) : m_edit(allowNegative, useUserSeparator) {}

    // Attaches the edit to the combo box's edit child (its first child).
    BOOL subclassEdit();
    void setText(const CString& text) { m_edit.setText(text); }
    void getText(CString& text) { m_edit.getText(text); }
    int AddString(LPCWSTR canonical);
    int InsertString(int index, LPCWSTR canonical);
    // The list text in canonical form; CB_ERR for no such item.
    int GetLBText(int index, CString& canonical) const;

    CSFloatEdit m_edit;
};
