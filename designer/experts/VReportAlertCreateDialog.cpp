/*
 * Carries values between the alert dialog's controls and its model, which decides what may be
 * confirmed. The controls are read into the model on a name change, on a click of the enabled box,
 * before a formula is edited and at OK. OnOK stores the command the model builds, and the caller
 * collects it with getResultCommand after the dialog ends.
 */
#include "designer/experts/VReportAlertCreateDialog.h"

#include "designer/experts/VReportAlertListDialogModel.h"
#include "foundation/commands/CSCommand.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/alerts/RDReportAlert.h"

IMPLEMENT_DYNAMIC(VReportAlertCreateDialog, CSDialog)

VReportAlertCreateDialog::VReportAlertCreateDialog(CWnd* parent, VReportAlertListDialogModel& list,
    RDReportDocument& document, RDReportAlert* alert)
    : CSDialog(TemplateId, parent), m_model(list, document, alert)
{
}

VReportAlertCreateDialog::~VReportAlertCreateDialog() = default;

BOOL VReportAlertCreateDialog::OnInitDialog()
{
    CSDialog::OnInitDialog();
    if (m_model.isEditing()) {
        CString caption;
        caption.LoadString(m_model.getCaptionId());
        ::SetWindowTextW(m_hWnd, caption.GetString());
    }
    for (const int edit : {NameEdit, MessageEdit})
        ::SendMessageW(GetDlgItem(edit), EM_LIMITTEXT, VReportAlertCreateDialogModel::MaximumTextLength, 0);
    ::SetWindowTextW(GetDlgItem(NameEdit), m_model.getName().GetString());
    ::SetWindowTextW(GetDlgItem(MessageEdit), m_model.getMessage().GetString());
    ::SendMessageW(GetDlgItem(EnabledBox), BM_SETCHECK, m_model.isEnabled() ? BST_CHECKED : BST_UNCHECKED, 0);
    updateOk();
    return TRUE;
}

void VReportAlertCreateDialog::readTexts()
{
    m_model.setName(CString(ControlText(GetDlgItem(NameEdit))));
    m_model.setMessage(CString(ControlText(GetDlgItem(MessageEdit))));
    m_model.setEnabled(::SendMessageW(GetDlgItem(EnabledBox), BM_GETCHECK, 0, 0) == BST_CHECKED);
}

void VReportAlertCreateDialog::updateOk()
{
    ::EnableWindow(GetDlgItem(IDOK), m_model.canConfirm() ? TRUE : FALSE);
}

void VReportAlertCreateDialog::refuseName()
{
    CString message;
    message.LoadString(VReportAlertListDialogModel::DuplicateNameText);
    const CString title(ControlText(m_hWnd));
    MessageBoxW(m_hWnd, message.GetString(), title.GetString(), MB_OK | MB_ICONEXCLAMATION);
    const HWND name = GetDlgItem(NameEdit);
    ::SetFocus(name);
    ::SendMessageW(name, EM_SETSEL, 0, -1);
}

BOOL VReportAlertCreateDialog::OnCmdMsg(UINT id, int code)
{
    // Just the name and the enabled box are watched, since canConfirm depends on no other control
    // here; the message is picked up by the next readTexts.
    if ((id == static_cast<UINT>(NameEdit) && code == EN_CHANGE)
        || (id == static_cast<UINT>(EnabledBox) && code == BN_CLICKED)) {
        readTexts();
        updateOk();
        return TRUE;
    }
    if ((id == static_cast<UINT>(ConditionButton) || id == static_cast<UINT>(MessageFormulaButton))
        && code == BN_CLICKED) {
        // The typed name must be in the model first, because the formula's name is made from it.
        // It is checked here as well as in runWorkshop, which would only return false and leave
        // the user without a message.
        readTexts();
        if (!m_model.checkName()) {
            refuseName();
            return TRUE;
        }
        if (id == static_cast<UINT>(ConditionButton))
            (void)m_model.editCondition();
        else
            (void)m_model.editMessageFormula();
        updateOk();
        return TRUE;
    }
    if (id == static_cast<UINT>(HelpButton) && code == BN_CLICKED) {
        ::SendMessageW(m_hWnd, WM_COMMANDHELP, 0, 0);
        return TRUE;
    }
    return CSDialog::OnCmdMsg(id, code);
}

void VReportAlertCreateDialog::OnOK()
{
    readTexts();
    if (!m_model.canConfirm())
        return;
    CSCommand* command = m_model.buildCommand();
    // A null command has two causes. With isAccepted false the name was refused and the dialog
    // stays open; with it true the allocation failed, and the dialog closes with IDOK so that the
    // list's run call turns the null into a memory error.
    if (!m_model.isAccepted()) {
        refuseName();
        return;
    }
    m_command.reset(command);
    EndDialog(IDOK);
}

CSCommand* VReportAlertCreateDialog::getResultCommand()
{
    // Ownership passes to the caller, so a second call returns null; a command nobody collects is
    // deleted with the dialog.
    return m_command.release();
}
