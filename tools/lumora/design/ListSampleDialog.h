#pragma once
// The list sample of `lumora design --dialog list-sample`: a list of fields
// whose items too wide for it show in an in-place tip, a drop list of
// colours, and a value combo box that adds typed or chosen values to its
// list with its Add and Remove buttons. The fields and the colours come
// from the string table.
#include "platform/mfc/windows/CDialog.h"
#include "widgets/combos/TAddComboBox.h"

#include <string>
#include <vector>

class ListSampleDialog : public CDialog {
public:
    ListSampleDialog();

    BOOL OnInitDialog() override;
    void OnOK() override;

    // What OK left: the chosen field and colour (empty for none) and the values in list order.
    std::u16string m_field;
    std::u16string m_colour;
    std::vector<std::u16string> m_values;

private:
    CSHSLBox m_fields;
    CSCustomWidthComboBox m_colours;
    TAddComboBox m_valueCombo;
    TLBCBListBox m_valueList;
    TLBCBButton m_addButton;
    TLBCBButton m_removeButton;
};
