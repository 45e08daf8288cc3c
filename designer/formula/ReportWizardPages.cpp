#include "designer/formula/ReportWizardPages.h"

#include "designer/database/VRptWizLinkPage.h"
#include "designer/experts/ReportWizardPages.h"
#include "designer/formula/VRptWizFieldsPage.h"

void InstallReportWizardPages()
{
    RegisterReportWizardDataPages();
    RegisterReportWizardFieldsPage();
    RegisterReportWizardPages();
}
