/*
 * Shows the model's alerts in a list box and runs the New, Edit and Delete actions on them.
 * readSelection copies the selection from the list box to the model, and fillList rebuilds rows
 * and selection from the model. An action runs its command through the model, reports a failure,
 * and refills the list in both cases, so the window follows the model's state. Row numbers are
 * used as model indexes, so the two orders must agree.
 */
#include "designer/experts/VReportAlertListDialog.h"

#include "designer/experts/VReportAlertCreateDialog.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowState.h"

#include <vector>

IMPLEMENT_DYNAMIC(VReportAlertListDialog, CSResizeDialog)

namespace {

// The status column starts this many dialog units into a row.
constexpr int StatusColumnStop = 120;

} // namespace

VReportAlertListDialog::VReportAlertListDialog(CWnd* parent, RDReportDocument& document)
    : CSResizeDialog(TemplateId, parent, TRUE, TRUE, u"", u""), m_model(document)
{
}

BOOL VReportAlertListDialog::OnInitDialog()
{
    CSResizeDialog::OnInitDialog();
    m_list.SubclassDlgItem(ListId, this);
    m_list.SetTabStops(StatusColumnStop);
    addControl(TextId, 1, 0, 0, 0);
    addControl(ListId, 1, 1, 0, 0);
    for (const int button : {NewButton, EditButton, DeleteButton})
        addControl(button, 0, 0, 1, 0);
    addControl(SeparatorId, 1, 0, 0, 1);
    addControl(IDOK, 0, 0, 1, 1);
    addControl(HelpButton, 0, 0, 1, 1);
    fillList();
    m_list.SetFocus();
    // FALSE tells the dialog manager that the focus has been set already; TRUE would let it move
    // the focus to its own choice.
    return FALSE;
}

void VReportAlertListDialog::fillList()
{
    // ResetContent drops the selection with the rows, so it is set again from the model. Selecting
    // by message sends no LBN_SELCHANGE, which is why the buttons are updated at the end.
    m_list.ResetContent();
    for (int32_t i = 0; i < m_model.getCount(); ++i)
        m_list.AddString((m_model.getName(i) + u"\t" + m_model.getStatusText(i)).GetString());
    for (const int32_t index : m_model.getSelection())
        m_list.SetSel(index, TRUE);
    updateButtons();
}

void VReportAlertListDialog::readSelection()
{
    // The count is LB_ERR, a negative value, for a single-selection list; that is treated as
    // nothing selected.
    const int count = m_list.GetSelCount();
    std::vector<INT> items(static_cast<size_t>(count > 0 ? count : 0));
    if (count > 0)
        m_list.GetSelItems(count, items.data());
    m_model.setSelection(std::vector<int32_t>(items.begin(), items.end()));
}

void VReportAlertListDialog::updateButtons()
{
    ::EnableWindow(GetDlgItem(EditButton), m_model.canEdit() ? TRUE : FALSE);
    ::EnableWindow(GetDlgItem(DeleteButton), m_model.canDelete() ? TRUE : FALSE);
}

void VReportAlertListDialog::showFailure(uint32_t status)
{
    if (!VReportAlertListDialogModel::isInUseRefusal(status)) {
        (void)ShowError(status, m_hWnd);
        return;
    }
    CString message;
    message.LoadString(VReportAlertListDialogModel::AlertInUseText);
    const CString title(ControlText(m_hWnd));
    MessageBoxW(m_hWnd, message.GetString(), title.GetString(), MB_OK | MB_ICONEXCLAMATION);
}

void VReportAlertListDialog::createAlert()
{
    VReportAlertCreateDialog dialog(this, m_model, m_model.getDocument(), nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    // The dialog gives up the command here. A null one comes back as a memory error from
    // runNewCommand.
    if (const uint32_t status = m_model.runNewCommand(dialog.getResultCommand()))
        showFailure(status);
    fillList();
}

void VReportAlertListDialog::editAlert()
{
    readSelection();
    if (!m_model.canEdit())
        return;
    // front needs a selection, so canEdit is asked first. The pointer stays valid while the dialog
    // is open because the model holds a reference.
    RDReportAlert* alert = m_model.getAlert(m_model.getSelection().front());
    VReportAlertCreateDialog dialog(this, m_model, m_model.getDocument(), alert);
    if (dialog.DoModal() != IDOK)
        return;
    if (const uint32_t status = m_model.runEditCommand(dialog.getResultCommand()))
        showFailure(status);
    fillList();
}

void VReportAlertListDialog::deleteAlerts()
{
    readSelection();
    // An empty selection gives status 0, so no message is shown.
    if (const uint32_t status = m_model.deleteSelected())
        showFailure(status);
    fillList();
}

BOOL VReportAlertListDialog::OnCmdMsg(UINT id, int code)
{
    if (id == static_cast<UINT>(ListId) && code == LBN_SELCHANGE) {
        readSelection();
        updateButtons();
        return TRUE;
    }
    if (id == static_cast<UINT>(ListId) && code == LBN_DBLCLK) {
        editAlert();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case NewButton:
            createAlert();
            return TRUE;
        case EditButton:
            editAlert();
            return TRUE;
        case DeleteButton:
            deleteAlerts();
            return TRUE;
        case HelpButton:
            ::SendMessageW(m_hWnd, WM_COMMANDHELP, 0, 0);
            return TRUE;
        default:
            break;
        }
    }
    // Other clicks, such as the one on the Close button, are left to the base class.
    return CSResizeDialog::OnCmdMsg(id, code);
}

void VReportAlertListDialog::OnOK()
{
    EndDialog(IDOK);
}
