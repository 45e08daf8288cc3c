/*
 * Shows the cross-tab wizard's grid styles in a list next to a preview of the chosen one. The list
 * is filled once, in the model's order, so a list position can be handed to the model as it
 * stands. A choice goes to the model first and the preview is then drawn from the model; the
 * cross-tab itself changes only in store().
 */
#include "designer/experts/VRptWizCrossTabStylePage.h"

#include "designer/experts/VReportWizardFlow.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(VRptWizCrossTabStylePage, VReportWizardPage)

VRptWizCrossTabStylePage::VRptWizCrossTabStylePage(VReportWizardDlg& sheet)
    : VReportWizardPage(sheet, CrossTabStylePageId), m_model(getInfo())
{
}

BOOL VRptWizCrossTabStylePage::OnInitDialog()
{
    VReportWizardPage::OnInitDialog();
    m_preview.SubclassDlgItem(Preview, this);
    (void)addControl(StyleList, 0.4, 1.0, 0.0, 0.0);
    (void)addControl(Preview, 0.6, 1.0, 0.4, 0.0);
    HWND list = GetDlgItem(StyleList);
    // The row's position follows listOrder(), as choose() expects, while its name follows the
    // style id: the third row is style 3, string 22784.
    for (uint32_t style : VRptWizCrossTabStylePageModel::listOrder()) {
        CString name;
        name.LoadString(VRptWizCrossTabStylePageModel::FirstNameId + style);
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
    }
    return TRUE;
}

// LB_SETCURSEL raises no LBN_SELCHANGE, so the preview has to be refreshed here as well.
BOOL VRptWizCrossTabStylePage::OnSetActive()
{
    ::SendMessageW(GetDlgItem(StyleList), LB_SETCURSEL,
        static_cast<WPARAM>(VRptWizCrossTabStylePageModel::positionOf(m_model.getStyle())), 0);
    showStyle();
    return VReportWizardPage::OnSetActive();
}

DWORD VRptWizCrossTabStylePage::activeButtons() const
{
    return BackFlag | FinishFlag;
}

void VRptWizCrossTabStylePage::store()
{
    // A format that cannot be made leaves the cross-tab's looks as a new cross-tab has them.
    (void)m_model.store();
}

void VRptWizCrossTabStylePage::showStyle()
{
    m_preview.setSampleBitmap(m_model.previewBitmap());
    ::ShowWindow(m_preview.m_hWnd, m_model.showsCustomText() ? SW_HIDE : SW_SHOW);
    ::ShowWindow(GetDlgItem(CustomText), m_model.showsCustomText() ? SW_SHOW : SW_HIDE);
}

BOOL VRptWizCrossTabStylePage::OnCmdMsg(UINT id, int code)
{
    if (id == StyleList && code == LBN_SELCHANGE) {
        // With nothing selected LB_GETCURSEL gives LB_ERR (-1), which choose() ignores, keeping
        // the style.
        m_model.choose(static_cast<int32_t>(::SendMessageW(GetDlgItem(StyleList), LB_GETCURSEL, 0, 0)));
        showStyle();
        return TRUE;
    }
    return VReportWizardPage::OnCmdMsg(id, code);
}
