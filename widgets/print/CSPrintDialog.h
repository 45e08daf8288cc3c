#pragma once
// The print dialog: it asks only for the page range, the number of copies
// and collation, and shows the printer it prints on; it offers no printer
// choice, quality, selection, print to file or setup. A page number above
// 65535 (or none) is refused with a message and the dialog stays open.
//
//     CSPrintDialog dialog(parent, devMode, devNames, settings, 1, 65535);
//     if (dialog.DoModal() == IDOK) settings = dialog.m_settings;
#include "platform/mfc/controls/CButton.h"
#include "widgets/dialogs/CSDialog.h"
#include "widgets/print/PrintDialogModel.h"

class CSPrintDialog : public CSDialog {
    DECLARE_DYNAMIC(CSPrintDialog)
public:
    static constexpr UINT TemplateId = 4098;
    static constexpr int PrinterNameId = 1088;
    static constexpr int AllId = 1056;
    static constexpr int SelectionId = 1057;
    static constexpr int PagesId = 1058;
    static constexpr int FromId = 1152;
    static constexpr int ToId = 1153;
    static constexpr int CopiesId = 1154;
    static constexpr int CollateId = 4096;
    static constexpr UINT RangeMessageId = 4360;
    // The controls of other hosts' print dialogs, hidden here.
    static constexpr int HiddenIds[] = {1057, 1091, 1136, 1040, 1041, 1024, 1038};

    // The blocks stay the caller's; the printer's name comes from the names block.
    CSPrintDialog(CWnd* parent, HGLOBAL devMode, HGLOBAL devNames, const PrintSettings& settings, uint16_t minPage,
        uint16_t maxPage);

    BOOL OnInitDialog() override;
    // A range that does not read gets the range message, its edit the focus.
    void OnOK() override;

    // On IDOK the user's choice.
    PrintSettings m_settings;
    PrintDialogModel m_model;
    CButton m_collateCheck;
    CButton m_pagesRadio;

protected:
    // The collate box's state goes straight into the settings.
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    // The page typed into the edit; false after the message, the edit focused.
    bool readPageEdit(int id, uint16_t& page);
    CString editText(int id) const;

    HGLOBAL m_devMode;
};
