/*
 * Shows the report options in a modal dialog and applies them to the document as one command. The
 * controls hold what the user edits, the model holds the values and the rules between them:
 * readValues copies controls to model, showValues copies back and ends with showEnables. A handler
 * that has the model change values must read first and show afterwards, or edits not yet read
 * would be overwritten. OnOK reads a last time, runs the model's command and keeps its status,
 * which RunReportOptionsDialog tests before it reports any change.
 */
#include "designer/formula/VReportOptionsDialog.h"

#include "database/interface/DBDataInterface.h"
#include "foundation/commands/CSCommand.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/windows/CDialog.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <new>

IMPLEMENT_DYNAMIC(VReportOptionsDialog, CSResizeDialog)

namespace {

// The count of strings with consecutive ids that fillList loads, so the string table has to hold
// them in list order.
constexpr int dateTimeEntries = 3;
constexpr int zoomEntries = 3;

// A box and the value it shows.
struct OptionBox {
    int id;
    uint16_t ReportOptionsState::*value;
};

// Showing, reading and enabling all loop over this table, so a plain option needs only a row here.
// CaseInsensitiveBox is left out because it shows the opposite of its value, and ReadOnlyBox
// because the model keeps that state apart from the values.
constexpr OptionBox optionBoxes[] = {
    {VReportOptionsDialog::ConvertOtherNullBox, &ReportOptionsState::convertOtherNullsToDefault},
    {VReportOptionsDialog::VerifyOnRefreshBox, &ReportOptionsState::verifyOnEveryPrint},
    {VReportOptionsDialog::VerifyProceduresBox, &ReportOptionsState::verifyStoredProcedures},
    {VReportOptionsDialog::UseIndexBox, &ReportOptionsState::useIndexForSpeed},
    {VReportOptionsDialog::GroupingOnServerBox, &ReportOptionsState::performGroupingOnServer},
    {VReportOptionsDialog::ConvertNullBox, &ReportOptionsState::convertNullFieldToDefault},
    {VReportOptionsDialog::SuppressPrintingBox, &ReportOptionsState::suppressPrintingIfNoRecords},
    {VReportOptionsDialog::AsyncQueryBox, &ReportOptionsState::enableAsyncQuery},
    {VReportOptionsDialog::SelectDistinctBox, &ReportOptionsState::enableSelectDistinctRecords},
    {VReportOptionsDialog::BrowseDistinctBox, &ReportOptionsState::selectDistinctForBrowsing},
    {VReportOptionsDialog::ShowAllHeadersBox, &ReportOptionsState::showAllHeadersOnDrillDown},
    {VReportOptionsDialog::SortLocallyBox, &ReportOptionsState::alwaysSortLocally},
    {VReportOptionsDialog::AlertsOnRefreshBox, &ReportOptionsState::displayAlertsOnRefresh},
    {VReportOptionsDialog::ImageDepthBox, &ReportOptionsState::retainImageColourDepth},
    {VReportOptionsDialog::KeepGroupTogetherBox, &ReportOptionsState::respectKeepGroupTogether},
    {VReportOptionsDialog::SaveDataBox, &ReportOptionsState::saveDataWithReport},
    {VReportOptionsDialog::GroupTreeBox, &ReportOptionsState::createGroupTree},
};

// All but ReadOnlyBox are also in optionBoxes, so they are still set and read back while hidden,
// and their options keep their on or off state.
constexpr int hiddenBoxes[] = {VReportOptionsDialog::SaveDataBox, VReportOptionsDialog::GroupTreeBox,
    VReportOptionsDialog::SuppressPrintingBox, VReportOptionsDialog::AsyncQueryBox,
    VReportOptionsDialog::AlertsOnRefreshBox, VReportOptionsDialog::ReadOnlyBox};

// Keeps "no" and "no answer" apart: `answered` is set only when there is a data interface of the
// expected type and its call succeeds.
VReportOptionsDialogModel::Capability askCapability(RDReportDefinition& definition, int32_t number)
{
    VReportOptionsDialogModel::Capability answer;
    auto* data = dynamic_cast<DBDataInterface*>(definition.getDataInterface());
    uint16_t flag = 0;
    if (data && data->getServerCapability(number, flag, false) == Status::Ok) {
        answer.answered = true;
        answer.yes = flag != 0;
    }
    return answer;
}

void fillList(HWND list, UINT firstText, int count)
{
    ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
    // Entry i is string firstText + i. The date-time list's selection index is itself the stored
    // value, so the order of the strings matters.
    for (int i = 0; i < count; ++i) {
        CString text;
        text.LoadString(firstText + static_cast<UINT>(i));
        ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
}

} // namespace

VReportOptionsDialog::VReportOptionsDialog(RDReportDefinition& definition, RDReportDocument& document, CWnd* parent)
    : CSResizeDialog(TemplateId, parent, FALSE, FALSE), m_document(document)
{
    // Read before the model is made, because the model is given the link's address, or null when
    // there is none.
    m_hasLink = PasteReportPartLink::read(m_link);
    m_model = std::make_unique<VReportOptionsDialogModel>(definition, document, m_hasLink ? &m_link : nullptr,
        askCapability(definition, VReportOptionsDialogModel::CanPushDownGrouping),
        askCapability(definition, VReportOptionsDialogModel::CanDoSelectDistinct));
}

void VReportOptionsDialog::setCheck(int id, uint16_t value)
{
    ::SendMessageW(GetDlgItem(id), BM_SETCHECK, value ? BST_CHECKED : 0, 0);
}

uint16_t VReportOptionsDialog::getCheck(int id) const
{
    // Only a plain check mark counts as 1; every other state reads as 0.
    return ::SendMessageW(GetDlgItem(id), BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED) ? 1 : 0;
}

BOOL VReportOptionsDialog::OnInitDialog()
{
    CSResizeDialog::OnInitDialog();
    m_pasteButton.removeMenuItem(VReportOptionsDialogModel::DesignViewReportPartItem);
    if (!m_model->offersPreviewReportPart())
        m_pasteButton.removeMenuItem(VReportOptionsDialogModel::PreviewReportPartItem);
    m_pasteButton.subclassDlgItem(PasteLinkButton, this);
    m_objectNameFormula.subclassDlgItem(ObjectNameFormula, this);
    m_dataContextFormula.subclassDlgItem(DataContextFormula, this);
    // The two formula buttons are disabled as well as hidden, and showEnables does not touch them
    // again.
    for (int formula : {ObjectNameFormula, DataContextFormula}) {
        ::EnableWindow(GetDlgItem(formula), FALSE);
        ::ShowWindow(GetDlgItem(formula), SW_HIDE);
    }
    for (int hidden : hiddenBoxes)
        ::ShowWindow(GetDlgItem(hidden), SW_HIDE);
    if (!m_model->isDateTimeListShown()) {
        ::ShowWindow(GetDlgItem(DateTimeList), SW_HIDE);
        ::ShowWindow(GetDlgItem(DateTimeLabel), SW_HIDE);
    }
    // The lists must have their entries before showValues, since a selection cannot be set in an
    // empty list.
    fillList(GetDlgItem(DateTimeList), DateTimeTexts, dateTimeEntries);
    fillList(GetDlgItem(ZoomList), ZoomTexts, zoomEntries);
    showValues();
    return TRUE;
}

void VReportOptionsDialog::showValues()
{
    const ReportOptionsState& values = m_model->values();
    for (const OptionBox& box : optionBoxes)
        setCheck(box.id, values.*box.value);
    setCheck(ReadOnlyBox, m_model->isReadOnly() ? 1 : 0);
    // The box is the inverse of the value, here and in readValues: a value of 1 shows an empty
    // box, which reads back as 1.
    setCheck(CaseInsensitiveBox, values.caseSensitiveSQLData ? 0 : 1);
    ::SendMessageW(GetDlgItem(DateTimeList), CB_SETCURSEL, static_cast<WPARAM>(values.convertDateTimeType), 0);
    ::SendMessageW(GetDlgItem(ZoomList), CB_SETCURSEL,
        static_cast<WPARAM>(VReportOptionsDialogModel::zoomModeToSelection(values.zoomMode)), 0);
    ::SetWindowTextW(GetDlgItem(ObjectNameEdit), values.objectName.GetString());
    ::SetWindowTextW(GetDlgItem(DataContextEdit), values.dataContext.GetString());
    showEnables();
}

void VReportOptionsDialog::showEnables()
{
    const bool readOnly = m_model->isReadOnly();
    // This loop gives every box the general state; the calls after it then replace that for
    // grouping on server, null conversion and select distinct by the model's own answers. Put
    // before the loop they would be overwritten.
    for (const OptionBox& box : optionBoxes)
        ::EnableWindow(GetDlgItem(box.id), readOnly ? FALSE : TRUE);
    ::EnableWindow(GetDlgItem(CaseInsensitiveBox), readOnly ? FALSE : TRUE);
    ::EnableWindow(GetDlgItem(GroupingOnServerBox), m_model->isGroupingOnServerEnabled() ? TRUE : FALSE);
    ::EnableWindow(GetDlgItem(ConvertNullBox), m_model->isConvertNullEnabled() ? TRUE : FALSE);
    ::EnableWindow(GetDlgItem(SelectDistinctBox), m_model->isSelectDistinctEnabled() ? TRUE : FALSE);
    ::EnableWindow(GetDlgItem(DateTimeList), readOnly ? FALSE : TRUE);
    const BOOL partControls = m_model->areReportPartControlsEnabled() ? TRUE : FALSE;
    ::EnableWindow(GetDlgItem(ObjectNameEdit), partControls);
    ::EnableWindow(GetDlgItem(DataContextEdit), partControls);
    ::EnableWindow(GetDlgItem(PasteLinkButton), m_model->isPasteEnabled() ? TRUE : FALSE);
}

void VReportOptionsDialog::readValues()
{
    ReportOptionsState& values = m_model->values();
    for (const OptionBox& box : optionBoxes)
        values.*box.value = getCheck(box.id);
    values.caseSensitiveSQLData = getCheck(CaseInsensitiveBox) ? 0 : 1;
    const LRESULT dateTime = ::SendMessageW(GetDlgItem(DateTimeList), CB_GETCURSEL, 0, 0);
    // With nothing selected the message answers -1, and the value the model already has is kept.
    if (dateTime >= 0)
        values.convertDateTimeType = static_cast<int16_t>(dateTime);
    values.zoomMode = VReportOptionsDialogModel::selectionToZoomMode(
        static_cast<int32_t>(::SendMessageW(GetDlgItem(ZoomList), CB_GETCURSEL, 0, 0)));
    values.objectName = CString(ControlText(GetDlgItem(ObjectNameEdit)));
    values.dataContext = CString(ControlText(GetDlgItem(DataContextEdit)));
}

BOOL VReportOptionsDialog::OnCmdMsg(UINT id, int code)
{
    if (code == BN_CLICKED) {
        switch (id) {
        case UseIndexBox:
            // readValues stores the new state of the box before the model hears of the click, so
            // useIndexClicked cannot find the old state in the values. Everything is shown again
            // since the model may change other options in answer.
            readValues();
            m_model->useIndexClicked(getCheck(UseIndexBox) != 0);
            showValues();
            return TRUE;
        case GroupingOnServerBox:
            readValues();
            m_model->groupingOnServerClicked(getCheck(GroupingOnServerBox) != 0);
            showValues();
            return TRUE;
        case ReadOnlyBox:
            // readValues does not cover the read-only state, so it is handed over by itself. Only
            // the enabling is refreshed, and the controls keep their contents.
            readValues();
            m_model->setReadOnly(getCheck(ReadOnlyBox) != 0);
            showEnables();
            return TRUE;
        case ID_HELP:
            SendMessage(WM_COMMANDHELP, 0, 0);
            return TRUE;
        default:
            break;
        }
    }
    return CSResizeDialog::OnCmdMsg(id, code);
}

BOOL VReportOptionsDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_NOTIFY && lParam) {
        const auto* notice = reinterpret_cast<const CSDropDownNotification*>(lParam);
        // Other notifications carry other records behind the same header, so the fields after it
        // are read only once both the button and the code match.
        if (notice->header.idFrom == static_cast<UINT_PTR>(PasteLinkButton)
            && notice->header.code == CSDropDownButtonNotifyCode) {
            readValues();
            // A click on the button's main part counts as the ButtonFace item; otherwise the
            // notice's value names the chosen menu item.
            const int32_t item = notice->kind == CSDropDownButtonMainPart ? VReportOptionsDialogModel::ButtonFace
                                                                           : notice->value;
            // False leaves the controls as they are, though the edits have already been read into
            // the model.
            if (m_model->pasteLink(item))
                showValues();
            *result = 0;
            return TRUE;
        }
    }
    return CSResizeDialog::OnWndMsg(message, wParam, lParam, result);
}

void VReportOptionsDialog::OnOK()
{
    readValues();
    CSCommand* command = m_model->makeCommand(m_document);
    // No command is treated as lack of memory. A failure does not keep the dialog open: the base's
    // OnOK runs whatever the status, so a caller must look at the status as well as at IDOK.
    m_commandStatus = command ? m_document.executeCommand(command) : Status::MemoryFull;
    CSResizeDialog::OnOK();
}

int RunReportOptionsDialog(HWND parent, RDReportDefinition& definition, RDReportDocument& document,
    bool& dateTimeChanged, bool& dataChanged)
{
    // Cleared first, so that both are defined on every way out, including a cancelled dialog or a
    // failed command.
    dateTimeChanged = false;
    dataChanged = false;
    auto* dialog = new (std::nothrow) VReportOptionsDialog(definition, document, CWnd::FromHandle(parent));
    if (!dialog)
        return 0;
    // The status is asked for only after IDOK, because OnOK is what sets it.
    const bool confirmed = dialog->DoModal() == IDOK && dialog->getCommandStatus() == Status::Ok;
    if (confirmed) {
        // Both answers come from the model, which the dialog owns, so they are fetched before the
        // dialog is deleted.
        dateTimeChanged = dialog->model().isDateTimeChanged();
        dataChanged = dialog->model().isDataChanged();
    }
    delete dialog;
    return confirmed ? 1 : 0;
}
