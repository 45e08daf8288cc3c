/*
 * Edits one name and value pair in two text fields. The base class's OnInitDialog fills them
 * through DoDataExchange, and OK reads them back through the same method, so the public members
 * hold the typed text once DoModal returns IDOK.
 */
#include "designer/database/DbLogonAdvancePageEditValueDialog.h"

#include "designer/database/LogonPropertyAccess.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/mfc/windows/CDataExchange.h"

DbLogonAdvancePageEditValueDialog::DbLogonAdvancePageEditValueDialog(const CString& name, const CString& value,
    LONG options, bool nameReadOnly, CWnd* parent)
    : CDialog(TemplateId, parent), m_name(name), m_value(value), m_options(options), m_nameReadOnly(nameReadOnly)
{
}

BOOL DbLogonAdvancePageEditValueDialog::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    SendDlgItemMessageW(m_hWnd, NameEdit, EM_SETREADONLY, m_nameReadOnly ? TRUE : FALSE, 0);
    // The options are tested as bits, so a value can be both secret and read-only.
    SendDlgItemMessageW(m_hWnd, ValueEdit, EM_SETREADONLY, (m_options & LogonOptionReadOnly) ? TRUE : FALSE, 0);
    if (m_options & LogonOptionSecret)
        SendDlgItemMessageW(m_hWnd, ValueEdit, EM_SETPASSWORDCHAR, u'*', 0);
    return result;
}

void DbLogonAdvancePageEditValueDialog::DoDataExchange(CDataExchange* exchange)
{
    DDX_Text(exchange, NameEdit, m_name);
    DDX_Text(exchange, ValueEdit, m_value);
}
