/*
 * Shows the chart choices in dialog controls and passes the user's changes to the model, which
 * decides what the lists, selections and title hold. Activation refreshes the model first and the
 * controls after it. A command takes the same path, and only the controls it can affect are
 * refilled. Next and store are handed on to the model. The static helpers also serve the cross-tab
 * chart page.
 */
#include "designer/experts/VRptWizChartPage.h"

#include "designer/experts/VReportWizardFlow.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(VRptWizChartPage, VReportWizardPage)

namespace {

// The position in this array is the chart kind, so the order must match the model's constants:
// PieChartButton stands at 3, which is PieChart.
constexpr int chartPageKindButtons[] = {VRptWizChartPage::NoChartButton, VRptWizChartPage::BarChartButton,
    VRptWizChartPage::LineChartButton, VRptWizChartPage::PieChartButton};

} // namespace

void VRptWizChartPage::fillList(VRptWizImageLists& lists, int id,
    const std::vector<VRptWizChartPageModel::Entry>& entries)
{
    std::vector<CString> texts;
    for (const VRptWizChartPageModel::Entry& entry : entries)
        texts.push_back(entry.text);
    lists.fill(id, texts);
}

void VRptWizChartPage::checkKind(HWND page, int32_t kind)
{
    for (size_t button = 0; button < std::size(chartPageKindButtons); ++button) {
        ::SendMessageW(::GetDlgItem(page, chartPageKindButtons[button]), BM_SETCHECK,
            static_cast<int32_t>(button) == kind ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

int32_t VRptWizChartPage::kindOfButton(UINT id)
{
    for (size_t button = 0; button < std::size(chartPageKindButtons); ++button) {
        if (static_cast<int>(id) == chartPageKindButtons[button])
            return static_cast<int32_t>(button);
    }
    return -1;
}

VRptWizChartPage::VRptWizChartPage(VReportWizardDlg& sheet)
    : VReportWizardPage(sheet, ChartPageId), m_model(getInfo())
{
}

BOOL VRptWizChartPage::OnInitDialog()
{
    VReportWizardPage::OnInitDialog();
    m_lists.attach(*this,
        {{OnChangeList, VRptWizImageLists::GroupImage}, {SummaryList, VRptWizImageLists::SummaryImage}});
    for (int id : {TitleEdit, OnChangeList, SummaryList})
        (void)addControl(id, 1.0, 0.0, 0.0, 0.0);
    return TRUE;
}

BOOL VRptWizChartPage::OnSetActive()
{
    m_model.activate();
    checkKind(m_hWnd, m_model.getKind());
    showLists();
    return VReportWizardPage::OnSetActive();
}

void VRptWizChartPage::showLists()
{
    fillList(m_lists, OnChangeList, m_model.onChangeEntries());
    fillList(m_lists, SummaryList, m_model.summaryEntries());
    showChoices();
}

void VRptWizChartPage::showChoices()
{
    // Writing the edit's text raises EN_CHANGE just as typing does. The flag lets OnCmdMsg tell
    // the two apart; without it the shown text, empty when there is no chart, would come back as a
    // typed title.
    m_showing = true;
    ::SendMessageW(GetDlgItem(OnChangeList), CB_SETCURSEL, static_cast<WPARAM>(m_model.getOnChangeSelection()), 0);
    ::SendMessageW(GetDlgItem(SummaryList), CB_SETCURSEL, static_cast<WPARAM>(m_model.getSummarySelection()), 0);
    ::SetWindowTextW(GetDlgItem(TitleEdit), m_model.getShownTitle().GetString());
    for (int id : {TitleEdit, OnChangeList, SummaryList})
        ::EnableWindow(GetDlgItem(id), m_model.areChoicesEnabled());
    m_showing = false;
}

UINT VRptWizChartPage::wizardNext()
{
    m_model.next();
    return VReportWizardPage::wizardNext();
}

void VRptWizChartPage::store()
{
    m_model.store();
}

BOOL VRptWizChartPage::OnCmdMsg(UINT id, int code)
{
    if (id == OnChangeList && code == CBN_SELCHANGE) {
        // With no selection CB_GETCURSEL gives -1, which the model ignores. The summaries depend
        // on the group chosen here, so both lists are refilled, while a change of summary only
        // needs the selections and title shown again.
        m_model.chooseOnChange(static_cast<int32_t>(::SendMessageW(GetDlgItem(OnChangeList), CB_GETCURSEL, 0, 0)));
        showLists();
        return TRUE;
    }
    if (id == SummaryList && code == CBN_SELCHANGE) {
        m_model.chooseSummary(static_cast<int32_t>(::SendMessageW(GetDlgItem(SummaryList), CB_GETCURSEL, 0, 0)));
        showChoices();
        return TRUE;
    }
    if (id == TitleEdit && code == EN_CHANGE) {
        if (!m_showing) {
            // At most 255 characters of the title are taken, the last place being the terminator.
            // The edit is not written back, so the caret stays where the user types.
            char16_t text[256] = {};
            ::GetWindowTextW(GetDlgItem(TitleEdit), text, 256);
            m_model.typeTitle(CString(text));
        }
        return TRUE;
    }
    if (const int32_t kind = kindOfButton(id); kind >= 0 && code == BN_CLICKED) {
        m_model.setKind(kind);
        showChoices();
        return TRUE;
    }
    return VReportWizardPage::OnCmdMsg(id, code);
}
