/*
 * A wizard page with no controls or handlers of its own; the constructor only passes its template
 * and page id to the base.
 */
#include "designer/experts/VRptWizStandInPage.h"

IMPLEMENT_DYNAMIC(VRptWizStandInPage, VReportWizardPage)

VRptWizStandInPage::VRptWizStandInPage(VReportWizardDlg& sheet, UINT pageId)
    : VReportWizardPage(sheet, TemplateId, pageId)
{
}
