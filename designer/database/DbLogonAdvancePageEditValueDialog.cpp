#include "designer/database/DbLogonAdvancePageEditValueDialog.h"

#include "designer/database/LogonPropertyAccess.h"
#include "platform/mfc/controls/CEdit.h"
#include "platform/mfc/windows/CDataExchange.h"

DbLogonAdvancePageEditValueDialog::DbLogonAdvancePageEditValueDialog(const CString& name, const CString& value,
    LONG options, bool nameReadOnly, CWnd* parent)
    : CDialog(TemplateId, parent), m_name(name), m_value(value), m_options(options), m_nameReadOnly(nameReadOnly)
{
}

BOOL DbLogonAdvancePageEditValueDialog::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    auto* name = static_cast<CEdit*>(CWnd::FromHandle(GetDlgItem(NameEdit)));
    auto* value = static_cast<CEdit*>(CWnd::FromHandle(GetDlgItem(ValueEdit)));
    if (name)
        name->SetReadOnly(m_nameReadOnly);
    if (value) {
        value->SetReadOnly((m_options & LogonOptionReadOnly) != 0);
        if (m_options & LogonOptionSecret)
            value->SetPasswordChar(u'*');
    }
    return result;
}

void DbLogonAdvancePageEditValueDialog::DoDataExchange(CDataExchange* exchange)
{
    DDX_Text(exchange, NameEdit, m_name);
    DDX_Text(exchange, ValueEdit, m_value);
}
