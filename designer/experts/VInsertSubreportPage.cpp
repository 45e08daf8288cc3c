/*
 * Shows a VInsertSubreportPageModel in its controls and carries the user's changes back into it.
 * OnInitDialog fills the controls; after that OnCmdMsg first copies them into the model with
 * readControls, and enabling and validation then work from the model. The choice of source is kept
 * in the model, and the radios are set from it. accept turns a refusal of the model into a message
 * and a focus change.
 */
#include "designer/experts/VInsertSubreportPage.h"

#include "foundation/errors/ResourceMessageBox.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/Notifications.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(VInsertSubreportPage, VWizardPageDialog)

namespace {

// "Insert Subreport", the caption of the page's messages.
constexpr UINT insertPageCaptionId = 17177;

void insertPageCheck(HWND button, bool on)
{
    ::SendMessageW(button, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool insertPageChecked(HWND button)
{
    return ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

} // namespace

VInsertSubreportPage::VInsertSubreportPage(VInsertSubreportPageModel& model, CWnd* host)
    : VWizardPageDialog(TemplateId, host), m_model(model)
{
}

BOOL VInsertSubreportPage::OnInitDialog()
{
    VWizardPageDialog::OnInitDialog();
    // Setting the edit texts below raises EN_CHANGE. Handled then, it would run readControls too
    // early: the file edit is filled before the name edit, so the model's name would be replaced
    // by the still empty control. While the flag is set, OnCmdMsg passes notifications straight to
    // the base class.
    m_filling = true;
    ::SendMessageW(GetDlgItem(NameEdit), EM_LIMITTEXT, MaxNameLength, 0);
    if (m_model.usesProjectReports()) {
        CString text;
        // If the string cannot be loaded, the caption from the dialog template stays.
        if (text.LoadString(ProjectRadioTextId))
            ::SetWindowTextW(GetDlgItem(ProjectRadio), text.GetString());
        if (text.LoadString(ProjectLabelTextId))
            ::SetWindowTextW(GetDlgItem(ProjectLabel), text.GetString());
    }
    HWND list = GetDlgItem(ProjectList);
    for (const CString& name : m_model.entryNames())
        ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
    ::SendMessageW(list, CB_SETCURSEL, 0, 0);
    ::SetWindowTextW(GetDlgItem(FileEdit), m_model.getFileName().GetString());
    ::SetWindowTextW(GetDlgItem(NameEdit), m_model.getNewName().GetString());
    insertPageCheck(GetDlgItem(OnDemandBox), m_model.isOnDemand());
    showChoice();
    m_filling = false;
    ::SetFocus(list);
    // FALSE tells the dialog manager that the focus is already set; with TRUE it would move it to
    // the first control.
    return FALSE;
}

void VInsertSubreportPage::showChoice()
{
    // All three radios are set one by one, because BM_SETCHECK does not clear the others of the
    // group.
    insertPageCheck(GetDlgItem(ProjectRadio), m_model.getChoice() == VInsertSubreportPageModel::ProjectReport);
    insertPageCheck(GetDlgItem(FileRadio), m_model.getChoice() == VInsertSubreportPageModel::ExistingFile);
    insertPageCheck(GetDlgItem(WizardRadio), m_model.getChoice() == VInsertSubreportPageModel::WizardReport);
    enableForChoice();
}

void VInsertSubreportPage::enableForChoice()
{
    const VInsertSubreportPageModel::Choice choice = m_model.getChoice();
    // Without entries the project radio is disabled too, matching setChoice, which ignores that
    // choice then.
    const bool entries = m_model.hasProjectEntries();
    ::EnableWindow(GetDlgItem(ProjectRadio), entries);
    for (const int id : {ProjectLabel, ProjectList})
        ::EnableWindow(GetDlgItem(id), entries && choice == VInsertSubreportPageModel::ProjectReport);
    for (const int id : {FileLabel, FileEdit, BrowseButton})
        ::EnableWindow(GetDlgItem(id), choice == VInsertSubreportPageModel::ExistingFile);
    for (const int id : {NameLabel, NameEdit})
        ::EnableWindow(GetDlgItem(id), choice == VInsertSubreportPageModel::WizardReport);
    ::EnableWindow(GetDlgItem(WizardButton),
        choice == VInsertSubreportPageModel::WizardReport && !m_model.getNewName().IsEmpty());
    // Called after the enabling is done, and also from OnInitDialog through showChoice, so a
    // handler set before the window is created hears of the first state.
    if (onChanged)
        onChanged();
}

void VInsertSubreportPage::readControls()
{
    // Before the window exists there is nothing to read, and the model keeps its values.
    if (!m_hWnd)
        return;
    m_model.setFileName(CString(ControlText(GetDlgItem(FileEdit))));
    m_model.setNewName(CString(ControlText(GetDlgItem(NameEdit))));
    m_model.setOnDemand(insertPageChecked(GetDlgItem(OnDemandBox)));
    const auto entry = static_cast<int32_t>(::SendMessageW(GetDlgItem(ProjectList), CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL gives CB_ERR (-1) when nothing is selected, as in an empty list; entry 0 is
    // passed on instead.
    m_model.chooseEntry(entry < 0 ? 0 : entry);
}

bool VInsertSubreportPage::accept(const VInsertSubreportPageModel::Refusal& refusal)
{
    if (!refusal.refused())
        return true;
    if (refusal.argument.IsEmpty())
        (void)MessageBoxFromResourcesForWindow(m_hWnd, insertPageCaptionId, static_cast<UINT>(refusal.messageId),
            MB_OK | MB_ICONEXCLAMATION);
    else
        (void)MessageBoxFromResourcesForWindow(m_hWnd, insertPageCaptionId, static_cast<UINT>(refusal.messageId),
            MB_OK | MB_ICONEXCLAMATION, {refusal.argument});
    // 0 stands for no control, so Focus::None leaves the focus where it is.
    int focus = 0;
    switch (refusal.focus) {
    case VInsertSubreportPageModel::Focus::NameEdit:
        focus = NameEdit;
        break;
    case VInsertSubreportPageModel::Focus::FileEdit:
        focus = FileEdit;
        break;
    case VInsertSubreportPageModel::Focus::WizardButton:
        focus = WizardButton;
        break;
    case VInsertSubreportPageModel::Focus::ReportList:
        focus = ProjectList;
        break;
    case VInsertSubreportPageModel::Focus::None:
        break;
    }
    // Done after the message box has closed, since the box takes the focus while it is open.
    if (focus)
        ::SetFocus(GetDlgItem(focus));
    return false;
}

BOOL VInsertSubreportPage::OnCmdMsg(UINT id, int code)
{
    if (m_filling)
        return VWizardPageDialog::OnCmdMsg(id, code);
    switch (id) {
    case ProjectRadio:
    case FileRadio:
    case WizardRadio:
        if (code != BN_CLICKED)
            break;
        // The controls are read before the choice changes, so text typed under the former choice
        // is kept in the model.
        readControls();
        m_model.setChoice(id == ProjectRadio ? VInsertSubreportPageModel::ProjectReport
                : id == FileRadio            ? VInsertSubreportPageModel::ExistingFile
                                             : VInsertSubreportPageModel::WizardReport);
        showChoice();
        return TRUE;
    case FileEdit:
    case NameEdit:
        if (code != EN_CHANGE)
            break;
        // Runs at each change of the text. A changed file name makes the model release the report
        // it had opened, so an old document cannot stand for a new name.
        readControls();
        enableForChoice();
        return TRUE;
    case ProjectList:
        if (code != CBN_SELCHANGE)
            break;
        readControls();
        enableForChoice();
        return TRUE;
    case WizardButton:
        if (code != BN_CLICKED)
            break;
        // The report wizard is not part of this designer yet: its new
        // report is never made, so only the name is checked.
        readControls();
        (void)accept(m_model.validate(false));
        return TRUE;
    default:
        break;
    }
    return VWizardPageDialog::OnCmdMsg(id, code);
}
