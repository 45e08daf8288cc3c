/*
 * Connects the group combo, the three sort buttons and the summary combo to the page's model.
 * Activation has the model read the wizard's groups, then fills the controls from it; each control
 * event changes the model first and then redraws what depends on it. Changes to the shown group
 * reach the wizard when another group is chosen or when the page is stored.
 */
#include "designer/experts/VRptWizTopNPage.h"

#include "designer/experts/VReportWizardFlow.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(VRptWizTopNPage, VReportWizardPage)

namespace {

// Indexed by the model's sort kind: 0 none, 1 top, 2 bottom. The ids run 1028, 1030, 1029, so they
// cannot be computed from the kind.
constexpr int topNPageKindButtons[] = {VRptWizTopNPage::NoneButton, VRptWizTopNPage::TopButton,
    VRptWizTopNPage::BottomButton};

} // namespace

VRptWizTopNPage::VRptWizTopNPage(VReportWizardDlg& sheet) : VReportWizardPage(sheet, TopNPageId), m_model(getInfo())
{
}

BOOL VRptWizTopNPage::OnInitDialog()
{
    VReportWizardPage::OnInitDialog();
    m_lists.attach(*this, {{GroupList, VRptWizImageLists::GroupImage}, {SummaryList, VRptWizImageLists::SummaryImage}});
    (void)addControl(GroupList, 0.5, 0.0, 0.0, 0.0);
    (void)addControl(SummaryList, 0.5, 0.0, 0.0, 0.0);
    return TRUE;
}

BOOL VRptWizTopNPage::OnSetActive()
{
    // The model lists its groups first; the combo's rows are then its entries in the same order,
    // so a combo position is an entry index.
    m_model.activate();
    std::vector<CString> groups;
    for (size_t entry = 0; entry < m_model.groupEntries().size(); ++entry)
        groups.push_back(m_model.groupText(static_cast<int32_t>(entry)));
    m_lists.fill(GroupList, groups);
    showGroup();
    return VReportWizardPage::OnSetActive();
}

void VRptWizTopNPage::store()
{
    m_model.store();
}

void VRptWizTopNPage::showGroup()
{
    ::SendMessageW(GetDlgItem(GroupList), CB_SETCURSEL, static_cast<WPARAM>(m_model.getGroupPosition()), 0);
    for (int32_t kind = 0; kind < 3; ++kind) {
        ::SendMessageW(GetDlgItem(topNPageKindButtons[kind]), BM_SETCHECK,
            kind == m_model.getSortKind() ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    // The summaries differ from group to group, so the list is refilled before showSummaryState()
    // selects a row in it.
    m_lists.fill(SummaryList, m_model.summaryTexts());
    showSummaryState();
}

void VRptWizTopNPage::showSummaryState()
{
    // Without a sort the model gives -1, which clears the combo's selection. The model still holds
    // the choice, so clicking Top after None shows it again.
    HWND summaries = GetDlgItem(SummaryList);
    ::EnableWindow(summaries, m_model.isSummaryListEnabled());
    ::SendMessageW(summaries, CB_SETCURSEL, static_cast<WPARAM>(m_model.getShownSummary()), 0);
}

BOOL VRptWizTopNPage::OnCmdMsg(UINT id, int code)
{
    if (id == GroupList && code == CBN_SELCHANGE) {
        // The model stores the group being left before it moves, so showGroup() may overwrite the
        // controls afterwards.
        m_model.chooseGroup(static_cast<int32_t>(::SendMessageW(GetDlgItem(GroupList), CB_GETCURSEL, 0, 0)));
        showGroup();
        return TRUE;
    }
    if (id == SummaryList && code == CBN_SELCHANGE) {
        m_model.chooseSummary(static_cast<int32_t>(::SendMessageW(GetDlgItem(SummaryList), CB_GETCURSEL, 0, 0)));
        return TRUE;
    }
    for (int32_t kind = 0; kind < 3; ++kind) {
        if (static_cast<int>(id) == topNPageKindButtons[kind] && code == BN_CLICKED) {
            m_model.setSortKind(kind);
            showSummaryState();
            return TRUE;
        }
    }
    return VReportWizardPage::OnCmdMsg(id, code);
}
