/*
 * Hosts the groups page as a child window of a wizard step and ties it to the step's life. The
 * child edits the wizard's own group list, so storing only has to reorder the fields. Without a
 * report definition there is no child, and each handler tests for that.
 */
#include "designer/experts/VRptWizGroupsSheetPage.h"

#include "automation/designer/ReportWizardInfo.h"
#include "designer/experts/VReportWizardFlow.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "report/document/RDReportDocument.h"

IMPLEMENT_DYNAMIC(VRptWizGroupsSheetPage, VReportWizardPage)

VRptWizGroupsSheetPage::VRptWizGroupsSheetPage(VReportWizardDlg& sheet)
    : VReportWizardPage(sheet, TemplateId, GroupsPageId)
{
    RDReportDocument* document = getInfo().document;
    if (RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr)
        m_page = std::make_unique<VRptWizGroupsPage>(*definition, getInfo().groups);
}

VRptWizGroupsSheetPage::~VRptWizGroupsSheetPage() = default;

BOOL VRptWizGroupsSheetPage::OnInitDialog()
{
    VReportWizardPage::OnInitDialog();
    // The child can be created only now, when this page has a window to be its parent.
    if (m_page && m_page->create(*this)) {
        ::SetWindowPos(m_page->m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::ShowWindow(m_page->m_hWnd, SW_SHOW);
        addControl(m_page.get(), 1, 1, 0, 0);
    }
    return TRUE;
}

BOOL VRptWizGroupsSheetPage::OnSetActive()
{
    // The pointer alone is not enough: the child object can exist without a window if its creation
    // failed.
    if (m_page && m_page->m_hWnd)
        m_page->refresh();
    return VReportWizardPage::OnSetActive();
}

void VRptWizGroupsSheetPage::store()
{
    VRptWizGroupsPageModel::moveGroupFieldsToFront(getInfo());
}

BOOL VRptWizGroupsSheetPage::OnQueryCancel()
{
    // FALSE refuses the cancel, so the sheet stays open; a second Cancel, with no drag under way,
    // goes to the base page.
    if (m_page && m_page->isDragging()) {
        m_page->endDrag();
        return FALSE;
    }
    return VReportWizardPage::OnQueryCancel();
}
