/*
 * Connects the link dialog's controls to its model: notifications become model calls with a list
 * index or a check state, and the controls are then shown again from what the model answers. A
 * refill runs from the links to the available fields, the selected link's choices and last the
 * enabling. While m_filling is set, OnCmdMsg leaves notifications to the base class. Standalone,
 * OK turns the model's links into a command that takeCommand hands over; on the page, OK and
 * Cancel do nothing.
 */
#include "designer/experts/VSubreportLinkDialog.h"

#include "foundation/commands/CSCommand.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/Notifications.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(VSubreportLinkDialog, VWizardPageDialog)

namespace {

// The messages are passed in because list boxes and combo boxes use different ones. Callers take
// an item's index as an index into the model's lists, so the control must keep the order in which
// the texts are added.
void linkDialogFill(HWND list, UINT reset, UINT add, const std::vector<CString>& texts)
{
    ::SendMessageW(list, reset, 0, 0);
    for (const CString& text : texts)
        ::SendMessageW(list, add, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

// Gives -1 with nothing selected, for either kind of list, since LB_ERR and CB_ERR are both -1.
int32_t linkDialogSelection(HWND list, UINT message)
{
    return static_cast<int32_t>(::SendMessageW(list, message, 0, 0));
}

} // namespace

VSubreportLinkDialog::VSubreportLinkDialog(CWnd* host, bool page)
    : VWizardPageDialog(page ? PageTemplateId : TemplateId, host), m_page(page)
{
    m_model.setPageMode(page);
}

VSubreportLinkDialog::~VSubreportLinkDialog()
{
    delete m_command;
}

CSCommand* VSubreportLinkDialog::takeCommand()
{
    CSCommand* command = m_command;
    // Cleared so that the destructor doesn't delete a command the caller now owns; a second call
    // gives null.
    m_command = nullptr;
    return command;
}

void VSubreportLinkDialog::clearLinks()
{
    m_model.clearLinks();
    m_model.setDocumentMode(nullptr);
    // The links can be cleared before the window exists; there are no lists to refill then.
    if (m_hWnd)
        showLinks();
}

BOOL VSubreportLinkDialog::OnInitDialog()
{
    VWizardPageDialog::OnInitDialog();
    // The container, the initial subreport and the document must be set before this, as open()
    // reads them. In document mode it keeps the links loaded earlier from references.
    m_model.open();
    showSubreports();
    showLinks();
    return TRUE;
}

void VSubreportLinkDialog::showSubreports()
{
    std::vector<CString> names;
    for (const VSubreportLinkDialogModel::Subreport& subreport : m_model.getSubreports())
        names.push_back(subreport.name);
    HWND list = GetDlgItem(SubreportList);
    linkDialogFill(list, CB_RESETCONTENT, CB_ADDSTRING, names);
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(m_model.getShownSubreport()), 0);
    ::EnableWindow(list, m_model.getDocumentMode() == nullptr);
}

void VSubreportLinkDialog::showAvailableFields()
{
    std::vector<CString> names;
    for (const RDFieldDefinitionInterface* field : m_model.availableFields())
        names.push_back(field->getFormulaName());
    HWND list = GetDlgItem(AvailableList);
    // The refill loses the selection, so its index is taken first and put back, held to the last
    // item: with item 4 linked and 4 fields left, item 3 is selected and Add stays usable.
    const int32_t selected = linkDialogSelection(list, LB_GETCURSEL);
    linkDialogFill(list, LB_RESETCONTENT, LB_ADDSTRING, names);
    if (selected >= 0 && !names.empty())
        ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(std::min<int32_t>(selected,
            static_cast<int32_t>(names.size()) - 1)), 0);
}

void VSubreportLinkDialog::showLinks()
{
    m_filling = true;
    std::vector<CString> texts;
    for (const VLinkListItem* item : m_model.shownItems())
        texts.push_back(item->getDisplayText());
    HWND list = GetDlgItem(LinkList);
    linkDialogFill(list, LB_RESETCONTENT, LB_ADDSTRING, texts);
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(m_model.getSelectedLink()), 0);
    // Goes before showLinkChoices, which ends in updateControls, and that reads the available
    // list's selection to enable Add.
    showAvailableFields();
    showLinkChoices();
    m_filling = false;
}

void VSubreportLinkDialog::showLinkChoices()
{
    // showLinks calls this with the flag already set, so the former value is put back at the end
    // instead of false.
    const bool filling = m_filling;
    m_filling = true;
    std::vector<CString> texts;
    for (const SubreportLinkChoice& choice : m_model.getParameterChoices())
        texts.push_back(choice.text);
    linkDialogFill(GetDlgItem(ParameterList), CB_RESETCONTENT, CB_ADDSTRING, texts);
    ::SendMessageW(GetDlgItem(ParameterList), CB_SETCURSEL, static_cast<WPARAM>(m_model.getParameterIndex()), 0);
    texts.clear();
    for (const SubreportLinkChoice& choice : m_model.getFieldChoices())
        texts.push_back(choice.text);
    linkDialogFill(GetDlgItem(FieldList), CB_RESETCONTENT, CB_ADDSTRING, texts);
    ::SendMessageW(GetDlgItem(FieldList), CB_SETCURSEL, static_cast<WPARAM>(m_model.getFieldIndex()), 0);
    m_filling = filling;
    updateControls();
}

void VSubreportLinkDialog::updateControls()
{
    const VSubreportLinkDialogModel::Controls controls = m_model.controls();
    // The model doesn't know the selection in the available list, so Add needs this test as well.
    const bool fieldChosen = linkDialogSelection(GetDlgItem(AvailableList), LB_GETCURSEL) >= 0;
    ::EnableWindow(GetDlgItem(AddButton), controls.addEnabled && fieldChosen);
    ::EnableWindow(GetDlgItem(RemoveButton), controls.removeEnabled);
    for (const int id : {LinkGroup, ParameterLabel, ParameterList, SelectDataBox, FieldList})
        ::ShowWindow(GetDlgItem(id), controls.linkGroupShown ? SW_SHOW : SW_HIDE);
    ::SetWindowTextW(GetDlgItem(LinkGroup), controls.linkCaption.GetString());
    ::EnableWindow(GetDlgItem(SelectDataBox), controls.selectDataEnabled);
    ::SendMessageW(GetDlgItem(SelectDataBox), BM_SETCHECK, controls.selectData ? BST_CHECKED : BST_UNCHECKED, 0);
    ::EnableWindow(GetDlgItem(FieldList), controls.fieldListEnabled);
}

void VSubreportLinkDialog::addSelectedField()
{
    const int32_t index = linkDialogSelection(GetDlgItem(AvailableList), LB_GETCURSEL);
    // Built anew here, so the index fits only while the links are as they were when the box was
    // filled; that is why a change of links is followed by showLinks.
    const std::vector<RDFieldDefinitionInterface*> fields = m_model.availableFields();
    if (index < 0 || index >= static_cast<int32_t>(fields.size()))
        return;
    if (m_model.addLink(fields[static_cast<size_t>(index)]))
        showLinks();
}

BOOL VSubreportLinkDialog::OnCmdMsg(UINT id, int code)
{
    if (m_filling)
        return VWizardPageDialog::OnCmdMsg(id, code);
    const auto selected = [this](int control) {
        return linkDialogSelection(GetDlgItem(control), control == LinkList || control == AvailableList
                ? LB_GETCURSEL
                : CB_GETCURSEL);
    };
    switch (id) {
    case SubreportList:
        if (code != CBN_SELCHANGE)
            break;
        m_model.chooseSubreport(selected(SubreportList));
        showLinks();
        return TRUE;
    case AvailableList:
        if (code == LBN_DBLCLK)
            addSelectedField();
        else if (code == LBN_SELCHANGE)
            updateControls();
        return TRUE;
    case AddButton:
        if (code == BN_CLICKED)
            addSelectedField();
        return TRUE;
    case RemoveButton:
        if (code == BN_CLICKED) {
            m_model.removeLink();
            showLinks();
        }
        return TRUE;
    case LinkList:
        if (code != LBN_SELCHANGE)
            break;
        m_model.selectLink(selected(LinkList));
        showLinkChoices();
        return TRUE;
    case ParameterList:
        if (code != CBN_SELCHANGE)
            break;
        // The parameter decides whether a subreport field can be chosen, but not which fields are
        // listed, so the enabling is all that needs an update.
        m_model.chooseParameter(selected(ParameterList));
        updateControls();
        return TRUE;
    case FieldList:
        if (code != CBN_SELCHANGE)
            break;
        m_model.chooseSelectField(selected(FieldList));
        // The model may move a chosen header to the row below it or refuse the choice, so the
        // lists are shown again to select the row it settled on.
        showLinkChoices();
        return TRUE;
    case SelectDataBox:
        if (code != BN_CLICKED)
            break;
        m_model.setSelectData(::SendMessageW(GetDlgItem(SelectDataBox), BM_GETCHECK, 0, 0) == BST_CHECKED);
        showLinkChoices();
        return TRUE;
    default:
        break;
    }
    return VWizardPageDialog::OnCmdMsg(id, code);
}

void VSubreportLinkDialog::OnOK()
{
    // The sheet of the Link page has the buttons.
    if (m_page)
        return;
    // Drops a command that was built before and not taken, which would otherwise leak.
    delete m_command;
    m_command = m_model.apply();
    EndDialog(IDOK);
}

void VSubreportLinkDialog::OnCancel()
{
    if (m_page)
        return;
    EndDialog(IDCANCEL);
}

int RunSubreportLinkDialog(CWnd* parent, RDReportDefinition& definition, RDReportObject* subreport,
    CSCommand*& command)
{
    command = nullptr;
    VSubreportLinkDialog dialog(parent, false);
    dialog.setContainerDefinition(&definition);
    dialog.setInitialSubreport(subreport);
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    // Must be taken while `dialog` still lives, because its destructor deletes a command left in
    // it.
    command = dialog.takeCommand();
    return IDOK;
}
