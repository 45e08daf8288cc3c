/*
 * Ties each wizard page to the page flow: a move stores the page into the shared info, then asks
 * VReportWizardFlow where to go. Cancel also stores, after the chart has been dropped.
 */
#include "designer/experts/VReportWizardPage.h"

#include "automation/designer/ReportWizardInfo.h"
#include "designer/experts/VReportWizardDlg.h"
#include "designer/experts/VReportWizardFlow.h"

IMPLEMENT_DYNAMIC(VReportWizardPage, VWizardPage)

VReportWizardPage::VReportWizardPage(VReportWizardDlg& sheet, UINT pageId) : VReportWizardPage(sheet, pageId, pageId)
{
}

// The header is looked up by pageId, not templateId, so a borrowed template still shows the texts
// of the page it stands for.
VReportWizardPage::VReportWizardPage(VReportWizardDlg& sheet, UINT templateId, UINT pageId)
    : VWizardPage(sheet, templateId, VReportWizardFlow::headerOf(pageId).titleId,
          VReportWizardFlow::headerOf(pageId).subtitleId, pageId, VReportWizardFlow::headerOf(pageId).iconId)
    , m_wizard(sheet)
{
}

VReportWizardPage::~VReportWizardPage() = default;

ReportWizardInfo& VReportWizardPage::getInfo() const
{
    // The sheet must already have its info, as the pointer is not tested.
    return *m_wizard.getInfo();
}

UINT VReportWizardPage::wizardNext()
{
    // Stored first because the flow decides from the info, for example whether any field was
    // chosen.
    store();
    return VReportWizardFlow::nextPage(getPageId(), getInfo(), m_wizard.countTables());
}

UINT VReportWizardPage::wizardBack()
{
    if (VReportWizardFlow::storesOnBack(getPageId()))
        store();
    return VReportWizardFlow::backPage(getPageId(), getInfo(), m_wizard.countTables(), m_wizard.hasDatabase());
}

DWORD VReportWizardPage::activeButtons() const
{
    return VReportWizardFlow::buttonsOnActivation(getPageId(), VWizardPage::activeButtons(), getInfo(),
        m_wizard.countTables());
}

BOOL VReportWizardPage::OnQueryCancel()
{
    getSheet().notifyPageLeft(*this);
    // Cancel during a drag ends only the drag; FALSE keeps the wizard open and its chart
    // untouched.
    if (isDragging()) {
        endDrag();
        return FALSE;
    }
    VReportWizardDlg::dropChart(getInfo().chart);
    getInfo().chart.include = 0;
    store();
    return TRUE;
}
