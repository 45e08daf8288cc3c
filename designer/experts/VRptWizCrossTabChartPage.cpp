/*
 * Shows the cross-tab chart choices in dialog controls and sends the user's changes to its model,
 * then shows the model's state again. It works like the report wizard's chart page and borrows
 * that page's helpers for filling lists and for the kind buttons, with a further list for the
 * subdivision. The kind buttons must therefore carry the control identifiers that page declares.
 */
#include "designer/experts/VRptWizCrossTabChartPage.h"

#include "designer/experts/VReportWizardFlow.h"
#include "designer/experts/VRptWizChartPage.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(VRptWizCrossTabChartPage, VReportWizardPage)

VRptWizCrossTabChartPage::VRptWizCrossTabChartPage(VReportWizardDlg& sheet)
    : VReportWizardPage(sheet, CrossTabChartPageId), m_model(getInfo())
{
}

BOOL VRptWizCrossTabChartPage::OnInitDialog()
{
    VReportWizardPage::OnInitDialog();
    m_lists.attach(*this, {{OnChangeList, VRptWizImageLists::GroupImage}, {SubdivisionList, VRptWizImageLists::GroupImage},
        {SummaryList, VRptWizImageLists::SummaryImage}});
    for (int id : {TitleEdit, OnChangeList, SubdivisionList, SummaryList})
        (void)addControl(id, 1.0, 0.0, 0.0, 0.0);
    return TRUE;
}

BOOL VRptWizCrossTabChartPage::OnSetActive()
{
    // The model has to be activated first, since this rebuilds the entries and selections that the
    // controls are then filled from.
    m_model.activate();
    VRptWizChartPage::checkKind(m_hWnd, m_model.getKind());
    showLists();
    return VReportWizardPage::OnSetActive();
}

void VRptWizCrossTabChartPage::showLists()
{
    VRptWizChartPage::fillList(m_lists, OnChangeList, m_model.onChangeEntries());
    VRptWizChartPage::fillList(m_lists, SubdivisionList, m_model.subdivisionEntries());
    VRptWizChartPage::fillList(m_lists, SummaryList, m_model.summaryEntries());
    showChoices();
}

void VRptWizCrossTabChartPage::showChoices()
{
    // Set around the writes because setting the title's text raises EN_CHANGE, which OnCmdMsg must
    // not take for typing.
    m_showing = true;
    ::SendMessageW(GetDlgItem(OnChangeList), CB_SETCURSEL, static_cast<WPARAM>(m_model.getOnChangeSelection()), 0);
    ::SendMessageW(GetDlgItem(SubdivisionList), CB_SETCURSEL,
        static_cast<WPARAM>(m_model.getSubdivisionSelection()), 0);
    ::SendMessageW(GetDlgItem(SummaryList), CB_SETCURSEL, static_cast<WPARAM>(m_model.getSummarySelection()), 0);
    ::SetWindowTextW(GetDlgItem(TitleEdit), m_model.getShownTitle().GetString());
    for (int id : {TitleEdit, OnChangeList, SubdivisionList, SummaryList})
        ::EnableWindow(GetDlgItem(id), m_model.getKind() != VRptWizChartPageModel::NoChart);
    m_showing = false;
}

UINT VRptWizCrossTabChartPage::wizardNext()
{
    // The include flag is settled before the base class handles Next, and the model's store() does
    // nothing for a chart kind while that flag is 0.
    m_model.next();
    return VReportWizardPage::wizardNext();
}

void VRptWizCrossTabChartPage::store()
{
    m_model.store();
}

BOOL VRptWizCrossTabChartPage::OnCmdMsg(UINT id, int code)
{
    const auto chosen = [this](int list) {
        return static_cast<int32_t>(::SendMessageW(GetDlgItem(list), CB_GETCURSEL, 0, 0));
    };
    if (id == OnChangeList && code == CBN_SELCHANGE) {
        m_model.chooseOnChange(chosen(OnChangeList));
        // The groups offered for subdivision depend on the group changed on, so the lists are
        // refilled here. The subdivision and summary choices below leave the entries as they are
        // and only need the selections and title shown.
        showLists();
        return TRUE;
    }
    if (id == SubdivisionList && code == CBN_SELCHANGE) {
        m_model.chooseSubdivision(chosen(SubdivisionList));
        showChoices();
        return TRUE;
    }
    if (id == SummaryList && code == CBN_SELCHANGE) {
        m_model.chooseSummary(chosen(SummaryList));
        showChoices();
        return TRUE;
    }
    if (id == TitleEdit && code == EN_CHANGE) {
        if (!m_showing) {
            char16_t text[256] = {};
            ::GetWindowTextW(GetDlgItem(TitleEdit), text, 256);
            m_model.typeTitle(CString(text));
        }
        return TRUE;
    }
    // An identifier that is no kind button gives -1 and falls through to the base class, as do
    // other notifications of the buttons.
    if (const int32_t kind = VRptWizChartPage::kindOfButton(id); kind >= 0 && code == BN_CLICKED) {
        m_model.setKind(kind);
        showChoices();
        return TRUE;
    }
    return VReportWizardPage::OnCmdMsg(id, code);
}
