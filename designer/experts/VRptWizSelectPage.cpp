#include "designer/experts/VRptWizSelectPage.h"

#include "automation/designer/ReportWizardInfo.h"
#include "designer/experts/ExpertFieldActions.h"
#include "designer/experts/VReportWizardFlow.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/VFieldListItem.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/InputEvents.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/document/RDReportDocument.h"

IMPLEMENT_DYNAMIC(VRptWizSelectPage, VReportWizardPage)

namespace {

RDReportDefinition* selectPageDefinition(const ReportWizardInfo& info)
{
    return info.document ? info.document->getReportDefinition() : nullptr;
}

} // namespace

VRptWizSelectPage::VRptWizSelectPage(VReportWizardDlg& sheet)
    : VReportWizardPage(sheet, SelectPageId), m_model(selectPageDefinition(getInfo()))
{
}

VRptWizSelectPage::~VRptWizSelectPage() = default;

RDReportDefinition* VRptWizSelectPage::definition() const
{
    return selectPageDefinition(getInfo());
}

BOOL VRptWizSelectPage::OnInitDialog()
{
    VReportWizardPage::OnInitDialog();
    // The two lists share the width; the condition follows the filter list.
    addControl(FieldList, 0.5, 0.6, 0.0, 0.0);
    addControl(FilterList, 0.5, 0.6, 0.5, 0.0);
    addControl(17198, 0.0, 0.0, 0.5, 0.0);
    addControl(AddFilterButton, 0.0, 0.0, 0.5, 0.3);
    addControl(RemoveFilterButton, 0.0, 0.0, 0.5, 0.3);
    addControl(OperatorList, 0.5, 0.0, 0.0, 0.6);
    for (int id : {PeriodList, FirstValue, SecondValue, ValueList})
        addControl(static_cast<UINT>(id), 0.5, 0.0, 0.5, 0.6);
    addControl(AndNote, 0.0, 0.0, 0.75, 0.6);
    for (int id : {AddButton, RemoveButton})
        addControl(static_cast<UINT>(id), 0.0, 0.0, 1.0, 1.0);
    (void)attachControls(*this);
    fillPeriodList();
    RDReportDefinition* report = definition();
    if (report)
        (void)m_fields.build(*report);
    FillExpertFieldListBox(GetDlgItem(FieldList), m_fields);
    updateValueControls(nullptr);
    updateButtons();
    return TRUE;
}

BOOL VRptWizSelectPage::OnSetActive()
{
    if (const uint32_t status = m_model.start())
        ShowError(status, m_hWnd);
    fillFilters();
    makeCurrent(m_model.getCount() > 0 ? 0 : -1);
    return VReportWizardPage::OnSetActive();
}

void VRptWizSelectPage::store()
{
    commitCurrent();
}

void VRptWizSelectPage::OnReset()
{
    m_reset = true;
    VReportWizardPage::OnReset();
}

BOOL VRptWizSelectPage::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == static_cast<WPARAM>(VK_RETURN) && onEnterInValueBox())
        return TRUE;
    if (msg->message == WM_KEYDOWN && msg->wParam == static_cast<WPARAM>(VK_DELETE) && onDeleteInValueList())
        return TRUE;
    return VReportWizardPage::PreTranslateMessage(msg);
}

void VRptWizSelectPage::fillFilters()
{
    HWND filters = GetDlgItem(FilterList);
    ::SendMessageW(filters, LB_RESETCONTENT, 0, 0);
    for (int32_t i = 0; i < m_model.getCount(); ++i) {
        const CString text = m_model.getText(i);
        ::SendMessageW(filters, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
}

void VRptWizSelectPage::commitCurrent()
{
    const FieldRange* shown = m_model.getCondition(m_current);
    if (!shown)
        return;
    FieldRange condition = *shown;
    CString refused;
    if (readConditionValues(condition, refused))
        m_model.setCondition(m_current, condition);
}

void VRptWizSelectPage::makeCurrent(int32_t index)
{
    m_current = index >= 0 && index < m_model.getCount() ? index : -1;
    ::SendMessageW(GetDlgItem(FilterList), LB_SETCURSEL, static_cast<WPARAM>(m_current), 0);
    const FieldRange* condition = m_model.getCondition(m_current);
    if (condition) {
        fillOperatorList(*condition);
        updateValueControls(condition);
        showConditionValues(*condition);
    } else {
        updateValueControls(nullptr);
    }
    updateButtons();
}

int32_t VRptWizSelectPage::selectedField() const
{
    const auto index = static_cast<int32_t>(::SendMessageW(GetDlgItem(FieldList), LB_GETCURSEL, 0, 0));
    return index >= 0 && index < static_cast<int32_t>(m_fields.fieldItems().size()) ? index : -1;
}

void VRptWizSelectPage::addSelectedField()
{
    const int32_t index = selectedField();
    RDFieldDefinition* field =
        index >= 0 ? m_fields.fieldItems()[static_cast<size_t>(index)]->getFieldDefinition(true) : nullptr;
    if (!m_model.addField(field))
        return;
    commitCurrent();
    fillFilters();
    // The first filter becomes current; a later one waits to be selected.
    makeCurrent(m_model.getCount() == 1 ? 0 : m_current);
    if (index + 1 < static_cast<int32_t>(m_fields.fieldItems().size()))
        ::SendMessageW(GetDlgItem(FieldList), LB_SETCURSEL, static_cast<WPARAM>(index + 1), 0);
    updateButtons();
}

void VRptWizSelectPage::removeCurrent()
{
    if (m_current < 0)
        return;
    m_model.removeFilter(m_current);
    const int32_t next = m_current < m_model.getCount() ? m_current : m_model.getCount() - 1;
    m_current = -1;
    fillFilters();
    makeCurrent(next);
}

void VRptWizSelectPage::changeOperator()
{
    const FieldRange* shown = m_model.getCondition(m_current);
    if (!shown)
        return;
    const FieldRange condition(shown->getField(), selectedOperatorCode());
    m_model.setCondition(m_current, condition);
    updateValueControls(&condition);
    showConditionValues(condition);
}

void VRptWizSelectPage::updateButtons()
{
    const int32_t index = selectedField();
    RDFieldDefinition* field =
        index >= 0 ? m_fields.fieldItems()[static_cast<size_t>(index)]->getFieldDefinition(true) : nullptr;
    ::EnableWindow(GetDlgItem(AddFilterButton), m_model.canAdd(field));
    ::EnableWindow(GetDlgItem(RemoveFilterButton), m_current >= 0);
}

BOOL VRptWizSelectPage::OnCmdMsg(UINT id, int code)
{
    if (id == FieldList && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
        if (code == LBN_DBLCLK)
            addSelectedField();
        updateButtons();
        return TRUE;
    }
    if (id == FilterList && code == LBN_SELCHANGE) {
        commitCurrent();
        makeCurrent(static_cast<int32_t>(::SendMessageW(GetDlgItem(FilterList), LB_GETCURSEL, 0, 0)));
        return TRUE;
    }
    if (id == static_cast<UINT>(OperatorList) && code == CBN_SELCHANGE) {
        changeOperator();
        return TRUE;
    }
    if ((id == static_cast<UINT>(ValueList) && code == LBN_SELCHANGE)
        || (id == static_cast<UINT>(FirstValue) && code == CBN_EDITCHANGE)) {
        updateListButtons();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case AddFilterButton:
            addSelectedField();
            return TRUE;
        case RemoveFilterButton:
            removeCurrent();
            return TRUE;
        case AddButton:
            addListValue(true);
            return TRUE;
        case RemoveButton:
            removeListValue();
            return TRUE;
        default:
            break;
        }
    }
    return VReportWizardPage::OnCmdMsg(id, code);
}

BOOL VRptWizSelectPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The sheet closes: a finished wizard's conditions go into the formula.
    if (message == WM_DESTROY && !m_reset && m_model.isStarted() && !m_model.writeSelection())
        ShowError(GetCurrentError().getCode(), nullptr);
    return VReportWizardPage::OnWndMsg(message, wParam, lParam, result);
}
