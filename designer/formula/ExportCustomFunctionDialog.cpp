#include "designer/formula/ExportCustomFunctionDialog.h"

IMPLEMENT_DYNAMIC(ExportCustomFunctionDialog, CSDialog)

ExportCustomFunctionDialog::ExportCustomFunctionDialog(ExportCustomFunctionModel& model, CWnd* parent)
    : CSDialog(TemplateId, parent), m_model(model)
{
}

BOOL ExportCustomFunctionDialog::OnInitDialog()
{
    CSDialog::OnInitDialog();
    m_folderList.SubclassDlgItem(FolderList, this);
    for (const CString& folder : m_model.getFolders())
        m_folderList.AddString(folder.GetString());
    const int32_t initial = m_model.getInitialIndex();
    if (initial >= 0)
        m_folderList.SetCurSel(initial);
    return TRUE;
}

void ExportCustomFunctionDialog::OnOK()
{
    const int selected = m_folderList.GetCurSel();
    CString text;
    if (selected >= 0)
        m_folderList.GetLBText(selected, text);
    m_model.choice = text;
    CSDialog::OnOK();
}
