/*
 * Shows the style list and its preview picture, with the page's model between the controls and the
 * wizard's style. Activation reads the wizard's style into the model and shows it; a list change
 * goes to the model first, and the preview is then loaded from the model's selection. The wizard's
 * style itself is written only in store(). The page owns the preview bitmap it last loaded.
 */
#include "designer/experts/VRptWizStylePage.h"

#include "designer/experts/VReportWizardDlg.h"
#include "designer/experts/VReportWizardFlow.h"
#include "foundation/drawing/SysColorBitmap.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StaticBitmap.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(VRptWizStylePage, VReportWizardPage)

VRptWizStylePage::VRptWizStylePage(VReportWizardDlg& sheet)
    : VReportWizardPage(sheet, StylePageId), m_model(getInfo())
{
}

VRptWizStylePage::~VRptWizStylePage()
{
    // The static control does not free a bitmap given to it by STM_SETIMAGE, so the page frees the
    // last one.
    if (m_preview)
        DeleteObject(m_preview);
}

BOOL VRptWizStylePage::OnInitDialog()
{
    VReportWizardPage::OnInitDialog();
    // The list takes the left half and the full height; the preview follows the middle.
    addControl(StyleList, 0.5, 1.0, 0.0, 0.0);
    addControl(1105, 0.0, 0.0, 0.5, 0.0);
    addControl(Preview, 0.0, 0.0, 0.5, 0.0);
    HWND list = GetDlgItem(StyleList);
    // Names go in by style number, and list positions are later read back as styles, so the list
    // must keep this order.
    for (int32_t style = 0; style < VRptWizStylePageModel::StyleCount; ++style) {
        CString name;
        name.LoadString(VRptWizStylePageModel::styleNameId(style));
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
    }
    return TRUE;
}

BOOL VRptWizStylePage::OnSetActive()
{
    m_model.activate();
    ::SendMessageW(GetDlgItem(StyleList), LB_SETCURSEL, static_cast<WPARAM>(m_model.getSelection()), 0);
    showSelection();
    return VReportWizardPage::OnSetActive();
}

void VRptWizStylePage::store()
{
    const auto selected = static_cast<int32_t>(::SendMessageW(GetDlgItem(StyleList), LB_GETCURSEL, 0, 0));
    // With nothing selected the list gives LB_ERR (-1), which the model ignores, so the earlier
    // selection is stored.
    m_model.select(selected);
    m_model.store();
}

UINT VRptWizStylePage::wizardBack()
{
    return VReportWizardFlow::backPage(getPageId(), getInfo(), getWizard().countTables(), getWizard().hasDatabase());
}

void VRptWizStylePage::showSelection()
{
    HBITMAP shown = LoadBitmapResource(AfxGetResourceHandle(),
        MAKEINTRESOURCEW(static_cast<WORD>(m_model.previewBitmap())));
    ::SendMessageW(GetDlgItem(Preview), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(shown));
    // The old picture is deleted only after the control shows the new one, so the control is not
    // left with a deleted handle.
    if (m_preview)
        DeleteObject(m_preview);
    m_preview = shown;
}

BOOL VRptWizStylePage::OnCmdMsg(UINT id, int code)
{
    if (id == StyleList && code == LBN_SELCHANGE) {
        m_model.select(static_cast<int32_t>(::SendMessageW(GetDlgItem(StyleList), LB_GETCURSEL, 0, 0)));
        showSelection();
        return TRUE;
    }
    return VReportWizardPage::OnCmdMsg(id, code);
}
