#pragma once
// The field value list: the values of one report field in a plain list
// under a label that names the field's value type, resizable. The caller
// owns the items and the selected index; after IDOK the index holds the
// list's selection (-1 for none). The dialog changes nothing in the report.
#include "designer/experts/ListDialogModel.h"
#include "platform/mfc/windows/CListBox.h"
#include "widgets/resize/CSResizeDialog.h"

#include <cstdint>

class CSObArray;
class RDFieldDefinition;

class ListDialog : public CSResizeDialog {
    DECLARE_DYNAMIC(ListDialog)
public:
    static constexpr int LabelId = 1400;
    static constexpr int ListId = 1410;
    static constexpr int HelpId = 57670;
    // The list's tab stops fall every this many dialog units.
    static constexpr int TabStop = 8;

    // `field`, `items` and `selectedIndex` must outlive the dialog; a
    // template id of 0 stands for 16650.
    ListDialog(CWnd* parent, const RDFieldDefinition& field, const CSObArray& items, int16_t* selectedIndex,
        UINT templateId);

    BOOL OnInitDialog() override;
    // Writes the selection to the caller's index and ends with IDOK.
    void OnOK() override;
    // Fills the list (save 0), or writes its selection to the caller's
    // index (save 1).
    virtual void transferSelection(bool save);

    const ListDialogModel& getModel() const { return m_model; }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void enableOk(int32_t selection);

    ListDialogModel m_model;
    int16_t* m_selectedIndex;
    CListBox m_list;
};
