/*
 * Fills a dialog's field list and colour list from the string table and wires a value combo box to
 * its list and two buttons. Construction only records parents and ids; OnInitDialog ties the
 * members to real controls. OnOK copies the choices into the public members, which the caller
 * reads once the dialog has ended.
 */
#include "tools/lumora/design/ListSampleDialog.h"

#include "platform/kernel/Module.h"
#include "resources/ModuleResources.h"

namespace {

constexpr int listSampleFieldsId = 1200;
constexpr int listSampleColoursId = 1201;
constexpr int listSampleValueId = 1202;
constexpr int listSampleValueListId = 1203;
constexpr int listSampleAddId = 1204;
constexpr int listSampleRemoveId = 1205;
// String ids run on without gaps: the five fields are 32100 to 32104 and the four colours 32110 to
// 32113. A new entry needs the next id and a higher count.
constexpr UINT listSampleFirstField = 32100;
constexpr int listSampleFieldCount = 5;
constexpr UINT listSampleFirstColour = 32110;
constexpr int listSampleColourCount = 4;
constexpr uint16_t listSampleValueLimit = 64;

// With nothing selected the index is -1 and the text stays empty. The casts are unchecked, so
// combo must match the control's real class.
std::u16string listSampleText(CWnd& control, bool combo, int index)
{
    CString text;
    if (index >= 0 && combo)
        static_cast<CComboBox&>(control).GetLBText(index, text);
    else if (index >= 0)
        static_cast<CListBox&>(control).GetText(index, text);
    return std::u16string(text.GetString());
}

} // namespace

ListSampleDialog::ListSampleDialog()
    : CDialog(u"ListSampleDialog"),
      m_valueCombo(this, listSampleValueId, listSampleValueLimit),
      m_valueList(this, listSampleValueListId),
      m_addButton(this, listSampleAddId),
      m_removeButton(this, listSampleRemoveId)
{
}

BOOL ListSampleDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_fields.SubclassDlgItem(listSampleFieldsId, this);
    for (int i = 0; i < listSampleFieldCount; ++i) {
        char16_t text[256];
        // A string the table lacks returns 0 and is left out, so the later fields move up one
        // place.
        if (LoadStringW(ModuleInstanceHandle(), listSampleFirstField + static_cast<UINT>(i), text, 256) > 0)
            m_fields.AddString(text);
    }
    m_colours.SubclassDlgItem(listSampleColoursId, this);
    m_colours.m_autoHeight = 1;
    fillComboFromStringTable(this, listSampleColoursId, listSampleFirstColour, listSampleColourCount);
    for (QuintorControl* control :
         std::vector<QuintorControl*>{&m_valueCombo, &m_valueList, &m_addButton, &m_removeButton})
        control->attachToDialog();
    m_valueCombo.setListBox(&m_valueList);
    m_valueCombo.setAddButton(&m_addButton);
    m_valueCombo.setRemoveButton(&m_removeButton);
    return TRUE;
}

void ListSampleDialog::OnOK()
{
    // The texts are read before the base class ends the dialog, while the controls still have
    // windows.
    m_field = listSampleText(m_fields, false, m_fields.GetCurSel());
    m_colour = listSampleText(m_colours, true, m_colours.GetCurSel());
    // Clearing first keeps a second OK from adding to the values of an earlier one.
    m_values.clear();
    for (int i = 0; i < m_valueList.GetCount(); ++i)
        m_values.push_back(listSampleText(m_valueList, false, i));
    CDialog::OnOK();
}
