/*
 * Shows the caller's text fully selected, so that typing replaces it, and takes the edited text
 * over only on OK; after a cancel getText() still returns the starting text.
 */
#include "designer/experts/VSearchNameDialog.h"

#include "platform/controls/ControlMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(VSearchNameDialog, CSDialog)

VSearchNameDialog::VSearchNameDialog(const CString& text, CWnd* parent)
    : CSDialog(TemplateId, parent), m_text(text)
{
}

BOOL VSearchNameDialog::OnInitDialog()
{
    CSDialog::OnInitDialog();
    HWND edit = GetDlgItem(TextEdit);
    ::SetWindowTextW(edit, m_text.GetString());
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SetFocus(edit);
    // The focus is placed here.
    return FALSE;
}

void VSearchNameDialog::OnOK()
{
    // Read before the base class handles OK, while the edit box still exists.
    m_text = CString(ControlText(GetDlgItem(TextEdit)));
    CSDialog::OnOK();
}
