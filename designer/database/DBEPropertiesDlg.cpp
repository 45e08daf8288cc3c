#include "designer/database/DBEPropertiesDlg.h"

#include "database/explorer/DbItem.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(DBEPropertiesDlg, CSResizeDialog)

DBEPropertiesDlg::DBEPropertiesDlg(DbItem& item, CWnd* parent)
    : CSResizeDialog(TemplateId, parent, TRUE, TRUE, u"", u""), m_item(item)
{
}

BOOL DBEPropertiesDlg::OnInitDialog()
{
    CSResizeDialog::OnInitDialog();
    // The list fills the dialog to its corner: no grip over it.
    if (HWND grip = ::GetDlgItem(m_hWnd, static_cast<int>(CSResizeGripId)))
        ::ShowWindow(grip, SW_HIDE);
    m_list.SubclassDlgItem(static_cast<UINT>(ListId), this);
    addControl(ListId, 1, 1, 0, 0);
    addControl(IDOK, 0, 0, 1, 1);
    m_list.fill(&m_item);
    return TRUE;
}

void RunDBEPropertiesDialog(CWnd* parent, DbItem& item)
{
    DBEPropertiesDlg dialog(item, parent);
    dialog.DoModal();
}
